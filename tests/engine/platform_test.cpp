/*
 * Checks the services around the game loop: saved files, random numbers, address opening,
 * resources, crash reports, silent sound and starting the app. Tests that write files share a
 * fixture that gives each its own folder and clears it before and after. Where the process itself
 * is at stake, through a fatal signal or a graphics driver, the body runs in a child process and
 * the parent judges what is left. Tests that change environment variables in the parent put them
 * back.
 */
#include "platform/engine/app.h"
#include "platform/engine/app_options.h"
#include "platform/engine/audio/sound_source.h"
#include "platform/engine/platform/address_opener.h"
#include "platform/engine/platform/crash_reports.h"
#include "platform/engine/platform/device_id.h"
#include "platform/engine/platform/preferences.h"
#include "platform/engine/platform/profile.h"
#include "platform/engine/platform/random.h"
#include "platform/engine/platform/resources.h"
#include "tests/engine/recorder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <sys/stat.h>

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Gives a test an empty folder of its own. The folder itself is not created here; that is left to
// the code under test or the test body.
class ProfileFolder : public ::testing::Test {
protected:
    void SetUp() override {
        // Named for the test, not the process: a death test's child must find the same folder.
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        folder_ = fs::path(::testing::TempDir()) / ("skirlane_profile_" + std::string(test->name()));
        // The child of a death test runs this set-up again while the parent is in mid-test, so
        // clearing is left to the parent.
        if (!::testing::internal::InDeathTestChild()) fs::remove_all(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }
    // Counts the direct entries of the folder, subfolders included, and throws if the folder does
    // not exist.
    std::size_t FileCount() const {
        return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()));
    }
    fs::path folder_;
};

} // namespace

TEST_F(ProfileFolder, PreferencesSurviveAReloadAndASaveIsAllOrNothing) {
    Profile profile(folder_);
    const fs::path file = profile.File("preferences.json");
    {
        // The writer is gone before the file is read again, so the values below can come from the
        // disk alone.
        Preferences preferences(file);
        preferences.SetString("region", "SEA");
        preferences.SetInt("lastLevelupPopup", 7);
        preferences.SetFloat("volume", 0.5f);
        preferences.Save();
    }
    Preferences reloaded(file);
    EXPECT_EQ(reloaded.GetString("region"), "SEA");
    EXPECT_EQ(reloaded.GetInt("lastLevelupPopup"), 7);
    EXPECT_EQ(reloaded.GetFloat("volume"), 0.5f);
    // "region" was saved as a string, so asking for a number gives the fallback passed in.
    EXPECT_EQ(reloaded.GetInt("region", -1), -1) << "another kind reads as the default";
    EXPECT_EQ(FileCount(), 1u) << "no temporary file is left behind";

    // The parent folder does not exist, so saving has nowhere to write; the count below shows that
    // the failed save left nothing behind.
    Preferences misplaced(folder_ / "missing" / "preferences.json");
    misplaced.SetString("region", "US");
    EXPECT_THROW(misplaced.Save(), std::runtime_error);
    EXPECT_EQ(FileCount(), 1u);

    // Opening the stream empties the good file first, which leaves JSON that is cut off in the
    // middle of a string.
    std::ofstream(file) << "{\"region\": \"U";
    // Must exist before the damaged file is loaded, as it hears only lines logged while it lives.
    engine::testing::LogCapture log;
    Preferences damaged(file);
    EXPECT_FALSE(damaged.HasKey("region"));
    EXPECT_TRUE(log.Contains("is damaged"));
}

TEST_F(ProfileFolder, TheDeviceIdIsMadeOnceAndOnlyTheOwnerCanReadIt) {
    Profile profile(folder_);
    const fs::path file = profile.File("device_id");
    const std::string id = LoadOrCreateDeviceId(file);
    EXPECT_EQ(id.size(), 32u);
    EXPECT_EQ(LoadOrCreateDeviceId(file), id);
    struct stat status{};
    ASSERT_EQ(stat(file.c_str(), &status), 0);
    // The mask drops the file type bits and leaves the permissions: read and write for the owner,
    // nothing for group and others.
    EXPECT_EQ(status.st_mode & 0777, 0600u);
    // Content that is not a valid id is not returned as one; another id is given instead.
    std::ofstream(file) << "tampered";
    EXPECT_NE(LoadOrCreateDeviceId(file), id);
    // A name that would lead out of the profile folder is refused.
    EXPECT_THROW(profile.File("../escape"), std::invalid_argument);
    EXPECT_THROW(profile.File(".."), std::invalid_argument);
}

TEST(Random, RangesAreTheSameOnEveryMachineAndStateCanBeRestored) {
    Random random(42);
    std::vector<int> draws;
    draws.reserve(6);
    for (int i = 0; i < 6; ++i) draws.push_back(random.Range(0, 100));
    // Pinned: a change here changes every seeded draw of the game.
    EXPECT_EQ(draws, (std::vector<int>{41, 96, 0, 53, 65, 59}));
    // Float ranges and raw draws advance the same state, so the order of these two calls is part
    // of the pinned values.
    Random other(7);
    EXPECT_EQ(other.Range(8.0f, 14.0f), 10.5161037f);
    EXPECT_EQ(other.Next(), 1554325924u);
    Random again(42);
    for (int draw : draws) EXPECT_EQ(again.Range(0, 100), draw);
    // Saving the state, drawing, restoring and drawing again must give the same number, as the
    // second draw starts where the first did.
    const Random::State saved = random.GetState();
    const float value = random.Range(8.0f, 14.0f);
    EXPECT_GE(value, 8.0f);
    EXPECT_LE(value, 14.0f);
    random.SetState(saved);
    EXPECT_EQ(random.Range(8.0f, 14.0f), value);
    // An empty range gives its lower bound.
    EXPECT_EQ(random.Range(5, 5), 5);
    for (int i = 0; i < 1000; ++i) {
        // Integer ranges leave out the upper bound: -3 to 3 gives -3 up to 2. The float range
        // above is allowed to touch its upper end.
        const int r = random.Range(-3, 3);
        EXPECT_TRUE(r >= -3 && r < 3) << r;
    }
}

TEST(AddressOpener, AcceptsOnlyWebAndMailAddresses) {
    // The scheme is matched without regard to case. A space or line break within the address, a
    // leading dash, or nothing after the scheme makes it unacceptable even when the scheme is
    // allowed.
    for (auto [address, openable] : {std::pair{"https://skirlane.example/help", true},
                                     {"http://x.example", true},
                                     {"mailto:support@skirlane.example?subject=Hi&body=Yo", true},
                                     {"HTTPS://X.EXAMPLE", true},
                                     {"file:///etc/passwd", false},
                                     {"javascript:alert(1)", false},
                                     {"https://x.example/a b", false},
                                     {"https://x.example/\n--help", false},
                                     {"-https://x.example", false},
                                     {"https://", false}})
        EXPECT_EQ(IsOpenableAddress(address), openable) << address;
    DesktopAddressOpener opener;
    EXPECT_FALSE(opener.Open("file:///etc/passwd"));
    // Escaping works on UTF-8 bytes, so "ü" becomes two escapes; a space becomes %20 and the slash
    // is escaped too.
    EXPECT_EQ(EscapeUrl("Hi there & bye/ü"), "Hi%20there%20%26%20bye%2F%C3%BC");
}

TEST(AddressOpener, TheWorldUsesTheInjectedOpener) {
    // Takes the place of the desktop opener and notes accepted addresses instead of opening them.
    // It applies the same check, so a refused address returns false and is not noted.
    struct Recording : AddressOpener {
        std::vector<std::string> opened;
        bool Open(std::string_view address) override {
            if (!IsOpenableAddress(address)) return false;
            opened.emplace_back(address);
            return true;
        }
    };
    // Shared with the environment, so the test can still read the list after the world has used
    // the opener.
    auto recording = std::make_shared<Recording>();
    Environment environment;
    environment.addressOpener = recording;
    World world(environment);
    EXPECT_TRUE(world.OpenAddress("mailto:a@b.example"));
    EXPECT_FALSE(world.OpenAddress("ftp://b.example"));
    EXPECT_EQ(recording->opened, std::vector<std::string>{"mailto:a@b.example"});
}

TEST(Resources, TheBuildWritesItsIdAsATextResource) {
    const std::string id = Resources().LoadText("Build id");
    EXPECT_EQ(id.size(), 8u);
    // A name that isn't there and a path that leaves the resource folder fail with different
    // exceptions.
    EXPECT_THROW(Resources().LoadText("No such thing"), std::runtime_error);
    EXPECT_THROW(Resources().LoadText("../etc/passwd"), std::invalid_argument);
}

TEST_F(ProfileFolder, ADesktopRunKeepsItsFilesInTheProfile) {
    AppOptions options;
    options.profile = folder_;
    options.phone = true;
    const Environment environment = DesktopEnvironment(options);
    EXPECT_TRUE(environment.isPhone);
    // The second environment reads the id that the first one stored in the profile, so both agree.
    EXPECT_EQ(environment.deviceId, DesktopEnvironment(options).deviceId);
    environment.preferences->SetString("region", "US");
    environment.preferences->Save();
    EXPECT_TRUE(fs::exists(folder_ / "preferences.json"));
    EXPECT_TRUE(fs::exists(folder_ / "device_id"));
}

TEST_F(ProfileFolder, AFatalSignalLeavesAReportForTheNextRun) {
    const fs::path crashes = folder_ / "crashes";
    // In this style the child starts the test program afresh and runs this test from its
    // beginning, rather than continuing from a fork of the parent.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The block runs in the child alone. The parent waits for it to die and then reads the folder
    // both of them use; the empty pattern accepts any error output.
    EXPECT_DEATH(
        {
            CrashReports reports(crashes);
            reports.Install();
            Logger::Info("loading the lobby");
            std::abort();
        },
        "");
    // A new object over the same folder stands for the next run of the game. The report must hold
    // both the signal and the log line written before it.
    CrashReports reports(crashes);
    auto listed = reports.List();
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_NE(listed[0].text.find("Fatal signal: Aborted"), std::string::npos) << listed[0].text;
    EXPECT_NE(listed[0].text.find("loading the lobby"), std::string::npos);
    reports.Remove(listed[0]);
    EXPECT_TRUE(reports.List().empty());
}

TEST_F(ProfileFolder, ResourcesLoadJsonAndListFolders) {
    fs::create_directories(folder_ / "DB" / "Constants");
    std::ofstream(folder_ / "DB" / "Hero.json") << R"({"name": "Ann"})";
    std::ofstream(folder_ / "DB" / "Bot.json") << "{";
    const Resources resources(folder_);
    EXPECT_EQ(resources.LoadJson("DB/Hero").at("name"), "Ann");
    EXPECT_THROW(resources.LoadJson("DB/Bot"), std::runtime_error);
    // Names come sorted and without their extension, and the subfolder "Constants" is not among
    // them.
    EXPECT_EQ(resources.List("DB"), (std::vector<std::string>{"Bot", "Hero"}));
    // A folder that does not exist lists as empty instead of throwing.
    EXPECT_TRUE(resources.List("Nowhere").empty());
}

TEST(Sound, WithoutADeviceSourcesPlaySilence) {
    World world;
    auto& source = world.CreateObject("Music").AddComponent<SoundSource>();
    source.clip = "menu.ogg";
    source.loop = true;
    source.offset = 2.5f;
    // The rest of the test is about a machine without sound output, so it stops here if a real
    // device was opened.
    ASSERT_TRUE(AudioDevice::Get().Silent());
    source.Play();
    // Play on a silent device does not count as playing, even for a looping clip; the later calls
    // must simply do no harm.
    EXPECT_FALSE(source.IsPlaying());
    source.SetVolume(0.5f);
    source.Stop();
    world.RunFrame(0.1f);
}

TEST(App, SharedOptionsReadTheProfileAndPlatform) {
    CLI::App cli;
    AppOptions options;
    AddAppOptions(cli, options);
    // The count passed to `parse` includes the program name, hence 7 for three options with
    // values.
    const char* argv[] = {"skirlane", "--profile", "/tmp/p", "--platform", "phone", "--frames", "5"};
    cli.parse(7, argv);
    EXPECT_EQ(options.profile, fs::path("/tmp/p"));
    EXPECT_TRUE(options.phone);
    EXPECT_EQ(options.frames, 5);
    const char* bad[] = {"skirlane", "--platform", "fridge"};
    EXPECT_THROW(cli.parse(3, bad), CLI::ValidationError);
}

TEST(App, WithoutADisplayTheGameSaysSoAndFails) {
    // A driver that cannot start, and none asked for at all where no display is named: the video layer then falls
    // back to drawing nowhere, which would play on unseen.
    struct Saved {
        // An environment variable as it was before the test. An empty optional means it was unset,
        // which differs from set but empty, and the value is copied because `setenv` may
        // invalidate the pointer from `getenv`.
        const char* name;
        std::optional<std::string> value;
    };
    std::vector<Saved> saved;
    for (const char* name : {"SDL_VIDEODRIVER", "DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = std::getenv(name);
        saved.push_back({name, value ? std::optional<std::string>(value) : std::nullopt});
    }
    // The empty string is no driver name here but selects the second case, where all three
    // variables are removed.
    for (const char* driver : {"no-such-driver", ""}) {
        if (*driver) {
            setenv("SDL_VIDEODRIVER", driver, 1);
        } else {
            for (const char* name : {"SDL_VIDEODRIVER", "DISPLAY", "WAYLAND_DISPLAY"}) unsetenv(name);
        }
        World world;
        ::testing::internal::CaptureStderr();
        const int result = RunGame(AppOptions{}, world, [](World&, Window&) -> FrameRenderer* { return nullptr; });
        const std::string output = ::testing::internal::GetCapturedStderr();
        // Restored before the checks and before the next round, so each case starts from the
        // original environment.
        for (const Saved& each : saved) {
            if (each.value)
                setenv(each.name, each.value->c_str(), 1);
            else
                unsetenv(each.name);
        }
        EXPECT_EQ(result, 1) << driver;
        // The video layer may say something of its own while it looks for a display; the game says one line.
        if (*driver) EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), 1) << output;
        EXPECT_NE(output.find("No display"), std::string::npos) << output;
        EXPECT_EQ(world.Clock().frameCount, 0) << "no frame ran unseen";
    }
}

TEST(App, TheWindowFitsTheScreenUnlessItsSizeWasAsked) {
    struct Case {
        glm::ivec2 wanted, usable, opened;
    };
    // The size shrinks in proportion and is never enlarged: 1280x720 in 1024x740 scales by 0.8 to
    // 1024x576, and in 1280x690 the height limits it, giving 1226.67, cut to 1226. A usable size
    // of zero leaves the wish as it is.
    for (const Case& c : {Case{{1280, 720}, {1920, 1050}, {1280, 720}}, Case{{1280, 720}, {1024, 740}, {1024, 576}},
                          Case{{1280, 720}, {1280, 690}, {1226, 690}}, Case{{1280, 720}, {0, 0}, {1280, 720}}})
        EXPECT_EQ(FitInside(c.wanted, c.usable), c.opened) << c.usable.x << "x" << c.usable.y;

    CLI::App cli;
    AppOptions options;
    AddAppOptions(cli, options);
    EXPECT_TRUE(options.window.fitScreen);
    const char* argv[] = {"skirlane", "--width", "1280", "--height", "720"};
    cli.parse(5, argv);
    EXPECT_FALSE(options.window.fitScreen) << "a size from the command line is kept as given";
}

TEST(App, RunsFramesInAnOffscreenWindow) {
    // In a child process: the system's graphics driver keeps memory to the end, which the leak checker of
    // the sanitizer builds would report.
    auto run = [] {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        std::vector<std::string> calls;
        World world;
        engine::testing::AddRecorder(world.CreateObject("A"), calls, "a");
        AppOptions options;
        options.frames = 3;
        options.window.width = 320;
        options.window.height = 200;
        glm::ivec2 size{0};
        // The window reaches the test only through this callback, so its size is noted here.
        // Returning no renderer still lets the frames run.
        const int result = RunGame(options, world, [&](World&, Window& window) -> FrameRenderer* {
            size = window.SizeInPixels();
            return nullptr;
        });
        // The exit code carries the verdict to the parent: 2 if the game failed to run, 1 for a
        // wrong size or update count, 0 for success. `_exit` skips destructors and exit handlers.
        if (result != 0) _exit(2);
        _exit(size == glm::ivec2(320, 200) && std::count(calls.begin(), calls.end(), "a.update") == 3 ? 0 : 1);
    };
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(run(), ::testing::ExitedWithCode(0), "");
}
