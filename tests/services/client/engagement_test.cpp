/*
 * Checks the client's services one at a time, mostly in a bare world with no server. The tests
 * fill the components' hooks, such as send, ready and now, with lambdas, so events and mails land
 * in local lists and readiness and time are under the test's control. Deferred work moves on when
 * a test runs a frame or empties the executor's queue. The logger, the console log's held lines
 * and folders under the temporary directory outlive a single test, which is why subscriptions are
 * scoped and state is reset or removed around the checks.
 */
#include "client/foundation/dev_console_log.h"
#include "client/foundation/player_events.h"
#include "client/foundation/task_extensions.h"
#include "client/services/admin/onboarding_admin_toggle.h"
#include "client/services/admin/server_data_summary.h"
#include "client/services/analytics/analytics_event_listener.h"
#include "client/services/analytics/log_to_player_events.h"
#include "client/services/analytics/pause_manager.h"
#include "client/services/analytics/submit_crash_reports.h"
#include "client/services/analytics/utf8_prefix.h"
#include "client/services/dashboard/pacific_time.h"
#include "client/services/dashboard/service_dashboard.h"
#include "client/services/diagnostics/fps_counter.h"
#include "client/services/loadtest/high_ccu_load.h"
#include "client/services/push/push_notifications.h"
#include "client/services/social/in_app_user_feedback.h"
#include "client/services/social/social_sdk_singleton.h"
#include "client/services/support/support_screen.h"
#include "platform/engine/data/component_type.h"
#include "platform/engine/platform/logger.h"
#include "platform/engine/widgets/text.h"
#include "platform/engine/world.h"
#include "platform/kit/executor.h"
#include "platform/sdk/crash_reports.h"
#include "platform/sdk/social_sdk.h"
#include "tests/services/sdk/sdk_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace client {
namespace {

// An event as a component handed it over. A missing property throws with its key, and std::get
// throws when the stored type differs, so a number saved under another type fails the test instead
// of being converted.
struct SentEvent {
    std::string name;
    PlayerEventProperties properties;

    template <class T>
    T Get(const std::string& key) const {
        const auto value = properties.TryGetValue(key);
        if (!value) throw std::runtime_error("The event has no property " + key);
        return std::get<T>(*value);
    }
    std::string Text(const std::string& key) const { return Get<std::string>(key); }
};

struct Recorder {
    std::vector<SentEvent> events;
    // The sink keeps a pointer to this recorder, so the recorder must not be moved or destroyed
    // while a component can still send through it.
    EventSink Sink() {
        return [this](const std::string& name, const PlayerEventProperties& properties) {
            events.push_back({name, properties});
        };
    }
};

TEST(Utf8PrefixTest, CutsWholeCharacters) {
    struct Case {
        std::string text;
        std::size_t characters;
        std::string expected;
    };
    // The limit counts characters, not bytes: two characters of the fourth text take four bytes,
    // one for the letter and three for the sign after it. Malformed input must not be lost or read
    // past its end: stray bytes count as one character each, and a sequence cut short by the end
    // of the text is kept as it is.
    const std::vector<Case> cases = {
        {"abcdef", 3, "abc"},
        {"ab", 5, "ab"},
        {"\xC3\xA9t\xC3\xA9", 1, "\xC3\xA9"},
        {"a\xE2\x82\xAC", 2, "a\xE2\x82\xAC"},
        {"\xF0\x9F\x98\x80x", 1, "\xF0\x9F\x98\x80"},
        {"\xFF\xFEz", 2, "\xFF\xFE"},
        {"\xE2\x82", 1, "\xE2\x82"},
    };
    for (const Case& c : cases) EXPECT_EQ(Utf8Prefix(c.text, c.characters), c.expected) << c.text;
}

TEST(LogToPlayerEventsTest, ForwardsChosenSeveritiesOnceTheBackendIsReady) {
    engine::World world;
    Recorder recorder;
    bool ready = false;
    auto& forwarder = world.CreateObject("Log").AddComponent<LogToPlayerEvents>();
    forwarder.send = recorder.Sink();
    forwarder.backendReady = [&ready] { return ready; };

    forwarder.SendLog("early", "", LogToPlayerEvents::Severity::Error);
    EXPECT_TRUE(recorder.events.empty()) << "lines before the backend is ready are dropped";

    ready = true;
    // Longer than the limit on purpose of the check below: of 2000 characters the event keeps the
    // first 512.
    const std::string trace(2000, 't');
    forwarder.SendLog("boom", trace, LogToPlayerEvents::Severity::Exception);
    // Plain log lines are not forwarded by default, so this call adds no event and the count below
    // is two.
    forwarder.SendLog("chatter", "", LogToPlayerEvents::Severity::Log);
    // This goes through the logger, not through SendLog, so it also shows that the component
    // listens to the logger by itself.
    engine::Logger::Warn("low on memory");
    ASSERT_EQ(recorder.events.size(), 2u);
    EXPECT_EQ(recorder.events[0].name, "LogException");
    EXPECT_EQ(recorder.events[0].Text("string"), "boom");
    EXPECT_EQ(recorder.events[0].Text("stackTrace"), trace.substr(0, 512));
    EXPECT_EQ(recorder.events[1].name, "LogWarning");
    EXPECT_EQ(recorder.events[1].Text("string"), "low on memory");
    EXPECT_EQ(recorder.events[1].Text("stackTrace"), "") << "only errors say where they were written";
}

TEST(LogToPlayerEventsTest, ARaisedErrorIsAnExceptionWithItsOwnSwitch) {
    engine::World world;
    Recorder recorder;
    auto& forwarder = world.CreateObject("Log").AddComponent<LogToPlayerEvents>();
    forwarder.send = recorder.Sink();
    forwarder.backendReady = [] { return true; };
    // The exception is wrapped without being thrown. The logger appends its text to the message,
    // which gives "Saving failed: disk full".
    const auto raise = [] {
        engine::Logger::Exception("Saving failed", std::make_exception_ptr(std::runtime_error("disk full")));
    };

    raise();
    engine::Logger::Error("plain error");
    ASSERT_EQ(recorder.events.size(), 2u);
    EXPECT_EQ(recorder.events[0].name, "LogException");
    EXPECT_EQ(recorder.events[0].Text("string"), "Saving failed: disk full");
    EXPECT_EQ(recorder.events[1].name, "LogError");
    for (const auto& event : recorder.events) {
        // The trace is checked by its form, since addresses differ between builds: an offset must
        // appear, the logger's own frames must be gone from the top, and the test framework, which
        // calls this body, must be found by name further down.
        const std::string trace = event.Text("stackTrace");
        EXPECT_NE(trace.find("+0x"), std::string::npos) << "an error says where it was written";
        EXPECT_FALSE(trace.starts_with("engine::Logger::")) << "it starts at the writer, not in the logger";
        EXPECT_NE(trace.find("testing::"), std::string::npos) << "exported functions are named:\n" << trace;
    }

    // The task outlives this statement, while the lambda object does not. The lambda must stay
    // without captures, because the body resumes in the next frame, after the closure is gone.
    TaskExtensions::DontWaitForCompletion([]() -> engine::Task<> {
        co_await engine::NextFrame();
        throw std::runtime_error("lost reply");
    }());
    world.RunFrame(0.1f);
    ASSERT_EQ(recorder.events.size(), 3u);
    EXPECT_EQ(recorder.events[2].name, "LogException") << "a task's unhandled failure is an exception too";
    EXPECT_EQ(recorder.events[2].Text("string"), "Unhandled error in a task: lost reply");

    forwarder.logExceptions = false;
    raise();
    EXPECT_EQ(recorder.events.size(), 3u) << "exceptions are switched off apart from errors";
}

TEST(LogToPlayerEventsTest, ALineLoggedWhileSendingIsNotForwardedAgain) {
    engine::World world;
    int sent = 0;
    auto& forwarder = world.CreateObject("Log").AddComponent<LogToPlayerEvents>();
    // With informational lines switched on, the line written inside send qualifies for forwarding
    // itself. Without a guard against re-entry, each send would cause another and the recursion
    // would not end.
    forwarder.logInfo = true;
    forwarder.backendReady = [] { return true; };
    forwarder.send = [&sent](const std::string& name, const PlayerEventProperties&) {
        ++sent;
        engine::Logger::Info("sent " + name);
    };
    engine::Logger::Warn("once");
    EXPECT_EQ(sent, 1);
}

TEST(PlayerEventsTest, LogsTheEventNameTheHintAndEachPropertyOnItsOwnLine) {
    engine::World world;
    auto& events = world.CreateObject("Analytics").AddComponent<PlayerEvents>(nullptr);
    std::vector<std::string> lines;
    // The subscription is kept in a variable so that it still listens when the event is tracked.
    auto subscription = engine::Logger::MessageLogged().Subscribe(
        [&lines](const engine::LogMessage& message) { lines.push_back(message.text); });
    PlayerEventProperties properties;
    properties.AddProperty("mode", "duel");
    properties.AddProperty("round", 3);
    events.TrackPlayerEvent("match_end", properties);
    // Other lines may be logged as well, so the one wanted is searched for by its start. In the
    // expected text a string value stands in quotes and a number does not.
    const auto logged = std::find_if(lines.begin(), lines.end(),
                                     [](const std::string& line) { return line.starts_with("Track event:"); });
    ASSERT_NE(logged, lines.end());
    EXPECT_EQ(*logged, "Track event: match_end\n(Expand for event parameters)\nmode: \"duel\"\nround: 3\n");
}

TEST(SubmitCrashReportsTest, SendsEachReportOnceCutToEightHundredCharactersAndDeletesIt) {
    const std::filesystem::path profile = std::filesystem::path(testing::TempDir()) / "crash_submit_profile";
    // A run that broke off may have left files here, and a leftover report would change the count
    // of events.
    std::filesystem::remove_all(profile);
    std::filesystem::create_directories(profile / "crash-reports");
    const auto write = [&](const std::string& name, const std::string& text) {
        // The temporary stream closes at the end of the statement, so the report is complete on
        // disk before the component reads the folder.
        std::ofstream(profile / "crash-reports" / name) << text;
    };
    // The numbers in the names set the order expected below: the shorter report comes first and
    // arrives whole, the second is cut from 1000 to 800 characters.
    write("crash-000000000000001-1-11.txt", std::string(500, 'a'));
    write("crash-000000000000002-1-11.txt", std::string(1000, 'b'));

    engine::World world;
    Recorder recorder;
    bool ready = false;
    auto& submit = world.CreateObject("Crash").AddComponent<SubmitCrashReports>();
    submit.profileFolder = profile;
    submit.send = recorder.Sink();
    submit.ready = [&ready] { return ready; };
    world.RunFrame(0.1f);
    EXPECT_TRUE(recorder.events.empty());
    EXPECT_FALSE(std::filesystem::is_empty(profile / "crash-reports")) << "reports wait for the backend";

    ready = true;
    // The second frame gives the component a chance to send a report again; exactly two events and
    // an empty folder rule that out.
    world.RunFrame(0.1f);
    world.RunFrame(0.1f);
    ASSERT_EQ(recorder.events.size(), 2u);
    EXPECT_EQ(recorder.events[0].name, "iOS_crash");
    EXPECT_EQ(recorder.events[0].Text("text"), std::string(500, 'a'));
    EXPECT_EQ(recorder.events[1].Text("text"), std::string(800, 'b'));
    EXPECT_TRUE(std::filesystem::is_empty(profile / "crash-reports"));
    std::filesystem::remove_all(profile);
}

// Kept out of line and written through a volatile pointer, so that the store to a null address
// stays in the program and faults at run time instead of being optimised away.
[[gnu::noinline]] void CrashThrough(volatile int* pointer) {
    *pointer = 1;
}

// EXPECT_EXIT runs its statement in a child process, so the crash handler is installed there and
// not in this one. Only the files under the profile folder pass from the crashing run to the next.
// The exit check accepts death by a signal as well as a non-zero exit code, because either may be
// how the process ends after its handler has run.
TEST(SubmitCrashReportsDeathTest, ACrashInOneRunIsAnEventOfTheNext) {
    const std::filesystem::path profile = std::filesystem::path(testing::TempDir()) / "crash_next_run_profile";
    std::filesystem::remove_all(profile);
    std::filesystem::create_directories(profile);
    // The crashing run: the game's handler is installed and a real fault ends the process.
    EXPECT_EXIT(
        {
            sdk::InstallCrashHandler(profile);
            CrashThrough(nullptr);
        },
        [](int status) { return WIFSIGNALED(status) || (WIFEXITED(status) && WEXITSTATUS(status) != 0); }, "");

    // The next run sends what the crash left once the backend is ready, and deletes it.
    engine::World world;
    Recorder recorder;
    auto& submit = world.CreateObject("Crash").AddComponent<SubmitCrashReports>();
    submit.profileFolder = profile;
    submit.send = recorder.Sink();
    submit.ready = [] { return true; };
    // One report over three frames must give one event, so a report that was not deleted after
    // sending would be counted again.
    for (int frame = 0; frame < 3; ++frame) world.RunFrame(0.1f);
    ASSERT_EQ(recorder.events.size(), 1u);
    EXPECT_EQ(recorder.events[0].name, "iOS_crash");
    // The rest of the report depends on the machine and the build, so only the name of the signal
    // is looked for.
    EXPECT_NE(recorder.events[0].Text("text").find("SIGSEGV"), std::string::npos) << recorder.events[0].Text("text");
    EXPECT_TRUE(std::filesystem::is_empty(profile / "crash-reports"));
    std::filesystem::remove_all(profile);
}

TEST(AnalyticsEventListenerTest, ReportsNamedAbilitiesOfHumansInVerifiedFramesOnly) {
    const std::string dash = "dash", empty, player = "PlayerMind", bot = "BotMind";
    // The name has three states: a null pointer means the state is not active, an empty string
    // means it is active but has no name, and other text can be reported. Each refused row changes
    // one thing from the first, so a failure points at the rule that broke.
    struct Case {
        const char* what;
        bool verified;
        const std::string* name;
        const std::string* mind;
        bool reported;
    };
    const Case cases[] = {
        {"a human's named ability", true, &dash, &player, true},
        {"a predicted frame", false, &dash, &player, false},
        {"a state without a name", true, &empty, &player, false},
        {"a state that is not active", true, nullptr, &player, false},
        {"a bot", true, &dash, &bot, false},
    };
    for (const Case& c : cases) {
        const auto properties = AnalyticsEventListener::AbilityUsed(c.verified, c.name, c.mind);
        EXPECT_EQ(properties.has_value(), c.reported) << c.what;
        // Without properties there is nothing further to compare, and reading them would
        // dereference an empty optional.
        if (!properties) continue;
        const SentEvent sent{"ability_used", *properties};
        EXPECT_EQ(sent.Text("Ability"), "dash") << c.what;
        EXPECT_EQ(sent.Text("Mind"), "PlayerMind") << c.what;
    }
}

// Pause and focus are separate signals folded into one state, and only a change of that state is
// reported. Losing focus during a pause therefore adds nothing.
TEST(PauseManagerTest, ReportsEachChangeOnce) {
    engine::World world;
    std::vector<bool> reports;
    auto& pause = world.CreateObject("Pause").AddComponent<PauseManager>();
    pause.report = [&reports](bool paused) { reports.push_back(paused); };
    world.RunFrame(0.1f);
    world.NotifyPause(true);
    world.NotifyFocus(false);
    EXPECT_EQ(reports, std::vector<bool>{true}) << "losing focus while paused is no second pause";
    // Both signals come back before the check, so it fixes that they make one resume between them,
    // not which of the two causes it.
    world.NotifyFocus(true);
    world.NotifyPause(false);
    EXPECT_EQ(reports, (std::vector<bool>{true, false})) << "regaining focus resumes once";
    world.NotifyFocus(false);
    world.NotifyFocus(true);
    // The game has focus and is running at this point, so quitting is a change and adds a last
    // pause.
    world.Quit();
    EXPECT_EQ(reports, (std::vector<bool>{true, false, true, false, true})) << "quitting pauses";
}

TEST(InAppUserFeedbackTest, ReportsTheRatingOnCloseAndNothingOnCancel) {
    engine::World world;
    Recorder recorder;
    // Builds a prompt that has already been started. The two steps are children of its object, and
    // the hooks stand in for the signed-in user, so no backend is needed.
    const auto prompt = [&](engine::Object& object) -> InAppUserFeedback& {
        auto& feedback = object.AddComponent<InAppUserFeedback>();
        feedback.send = recorder.Sink();
        feedback.userId = [] { return "uid-1"; };
        feedback.username = [] { return "mira"; };
        feedback.step1 = &world.CreateObject("Step 1", &object);
        feedback.step2 = &world.CreateObject("Step 2", &object);
        feedback.StartFeedback();
        return feedback;
    };

    InAppUserFeedback& rated = prompt(world.CreateObject("Rated"));
    // Choosing a rating does not send anything yet; it switches from the first step to the second,
    // where the comment is asked for.
    rated.SetRating(4);
    EXPECT_EQ(rated.tellUsWhyText, "Tell us a bit more about why you chose 4");
    EXPECT_FALSE(rated.step1->ActiveSelf());
    EXPECT_TRUE(rated.step2->ActiveSelf());
    rated.Close();
    ASSERT_EQ(recorder.events.size(), 1u);
    EXPECT_EQ(recorder.events[0].name, "user_rating");
    // The value must be stored as a 64-bit integer, since reading any other stored type would
    // throw.
    EXPECT_EQ(recorder.events[0].Get<std::int64_t>("rating"), 4);
    EXPECT_EQ(recorder.events[0].Text("comment"), "");
    EXPECT_EQ(recorder.events[0].Text("user"), "uid-1");
    EXPECT_EQ(recorder.events[0].Text("username"), "mira");

    InAppUserFeedback& cancelled = prompt(world.CreateObject("Cancelled"));
    cancelled.SetRating(2);
    cancelled.Cancel();
    // Cancelling after a rating adds no event, so the count stays at the one sent by the first
    // prompt.
    EXPECT_EQ(recorder.events.size(), 1u);

    // Closed before a rating was chosen: this is reported too, but under its own name, so that it
    // is not mistaken for a rating.
    prompt(world.CreateObject("Aborted")).Close();
    ASSERT_EQ(recorder.events.size(), 2u);
    EXPECT_EQ(recorder.events[1].name, "user_rating_aborted");
}

TEST(PushNotificationsTest, AnOpenedPartyInvitationGivesItsPartyAndIsReported) {
    engine::World world;
    Recorder recorder;
    auto& push = world.CreateObject("Push").AddComponent<PushNotifications>();
    push.send = recorder.Sink();

    // This message has an id and a party just like the opened one, so those two alone must not be
    // enough to make an invitation.
    sdk::PushMessage running;
    running.data = {{"id", "0"}, {"party_id", "p-1"}};
    push.OnMessageReceived(running);
    EXPECT_FALSE(push.OpenedPartyInvite()) << "a message received while running is only logged";

    sdk::PushMessage opened = sdk::PushMessages::ParseOpenedMessage(
        R"({"id":"0","party_id":"p-7","title":"Join us","body":"Your friend waits"})");
    opened.openedFromNotification = true;
    push.OnMessageReceived(opened);
    const auto invite = push.OpenedPartyInvite();
    // FAIL returns from the test, so the dereference below is never reached with an empty
    // invitation.
    if (!invite) FAIL() << "the opened message was not taken for a party invitation";
    EXPECT_EQ(invite->party_id, "p-7");

    world.RunFrame(0.1f);
    EXPECT_TRUE(recorder.events.empty()) << "without an analytics hub the report waits";
    // The hub appears only now, after a frame in which the report had nowhere to go. The next
    // frame must deliver it, so the opened message has to be remembered until then.
    world.CreateObject("Analytics").AddComponent<PlayerEvents>(nullptr);
    world.RunFrame(0.1f);
    ASSERT_EQ(recorder.events.size(), 1u);
    EXPECT_EQ(recorder.events[0].name, "opened_push_notification");
    EXPECT_EQ(recorder.events[0].Text("Type"), "0");
    EXPECT_EQ(recorder.events[0].Text("Title"), "Join us");
    EXPECT_EQ(recorder.events[0].Text("Body"), "Your friend waits");
}

/// The warnings and informational lines written while it lives.
struct LoggedLines {
    // Declared before the subscription, whose callback writes into it: the list exists before the
    // first line arrives and is destroyed after the subscription has ended.
    std::vector<std::string> lines;
    kit::Subscription subscription = engine::Logger::MessageLogged().Subscribe(
        [this](const engine::LogMessage& message) { lines.push_back(message.text); });
    // Compares whole lines, so a text that is merely part of a longer line does not count.
    bool Contains(const std::string& text) const { return std::ranges::find(lines, text) != lines.end(); }
};

TEST(SocialSdkSingletonTest, InitialisesWhenCreatedAndDropsAppEventsUntilThen) {
    // The console log is shared by the tests of this process and holds lines back while the
    // console is off. It is reset and switched on here so that the wrapper's lines reach the
    // logger at once, and reset at the end for later tests. The reset at the start also covers an
    // earlier test that stopped at a failed ASSERT.
    DevConsoleLog::Reset();
    DevConsoleLog::EnableConsole();
    const sdk::test::TempFolder folder;
    const sdk::test::FixedClock clock;
    sdk::test::FrameQueue executor;
    sdk::SocialSdk social(folder.Path(), clock, executor);
    engine::World world;
    LoggedLines log;
    auto& wrapper = world.CreateObject("Social").AddComponent<SocialSdkSingleton>(&social);

    wrapper.TrackSocialAppEvent("too_early");
    EXPECT_TRUE(log.Contains("Social SDK not initialized, could not track too_early"));
    // The SDK finishes initialising when its queued work runs, not while the wrapper is being
    // created. That gap is where the event above was dropped.
    executor.RunPending();
    EXPECT_TRUE(log.Contains("Social SDK initialised with PROD app id skirlane"));
    wrapper.TrackSocialAppEvent("level_up", 2.5f, {{"level", std::int64_t{3}}});
    wrapper.TrackSocialAppEvent("shared");
    wrapper.TrackAppActivated();

    const auto records = sdk::test::ReadRecords(folder.Path() / "social" / "events.jsonl");
    // Four records: the activation from creating the wrapper, the two events, and the second
    // activation. The early event is absent because it was dropped, not queued for later.
    ASSERT_EQ(records.size(), 4u);
    EXPECT_EQ(records[0].at("type"), "activate_app") << "creating the wrapper reports the first activation";
    EXPECT_EQ(records[1].at("name"), "level_up");
    // 2.5 has an exact binary form, so the float that was passed equals the double read back.
    EXPECT_EQ(records[1].at("valueToSum").as_double(), 2.5);
    EXPECT_EQ(records[1].at("parameters").at("level").as_int64(), 3);
    // An event tracked without a value is written with a null, which keeps it apart from a value
    // of zero.
    EXPECT_TRUE(records[2].at("valueToSum").is_null());
    EXPECT_EQ(records[3].at("type"), "activate_app");
    DevConsoleLog::Reset();
}

TEST(SocialSdkSingletonTest, AFailedInitialisationIsTriedAgainAtTheNextActivation) {
    DevConsoleLog::Reset();
    DevConsoleLog::EnableConsole();
    const sdk::test::TempFolder folder;
    const sdk::test::FixedClock clock;
    sdk::test::FrameQueue executor;
    // The list has one app id, at index 0, so index 1 selects none and initialisation fails every
    // time it is tried.
    sdk::SocialSdk social(folder.Path(), clock, executor, {.appIds = {"only-test"}, .selectedAppIndex = 1});
    engine::World world;
    LoggedLines log;
    auto& wrapper = world.CreateObject("Social").AddComponent<SocialSdkSingleton>(&social);
    executor.RunPending();
    wrapper.TrackAppActivated();
    // One piece of queued work means the activation started a single new attempt. Both attempts
    // fail, hence two failure lines, and with no successful initialisation no activation is
    // written to the file.
    EXPECT_EQ(executor.RunPending(), 1u) << "the activation starts the initialisation again";
    EXPECT_EQ(std::ranges::count(log.lines, "Failed to Initialize the social SDK"), 2);
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "social" / "events.jsonl"));
    DevConsoleLog::Reset();
}

TEST(DevConsoleLogTest, HoldsLinesUntilTheConsoleIsOn) {
    DevConsoleLog::Reset();
    std::vector<std::string> logged;
    auto subscription = engine::Logger::MessageLogged().Subscribe(
        [&logged](const engine::LogMessage& message) { logged.push_back(message.text); });
    std::vector<std::string> ownSink;
    const auto own = [&ownSink](const std::string& line) { ownSink.push_back(line); };
    DevConsoleLog::Log("first");
    // A line with its own sink goes to that sink alone and is missing from the logger's list, but
    // it waits for the console like the others.
    DevConsoleLog::LogWhenDevConsoleEnabled("held for its own sink", own);
    DevConsoleLog::LogWarning("second");
    EXPECT_TRUE(logged.empty());
    EXPECT_TRUE(ownSink.empty());
    // Switching the console on releases the held lines in the order they were written, so "first"
    // and "second" come out before "third", which is logged afterwards.
    DevConsoleLog::EnableConsole();
    DevConsoleLog::LogError("third");
    DevConsoleLog::LogWhenDevConsoleEnabled("at once", own);
    EXPECT_EQ(logged, (std::vector<std::string>{"first", "second", "third"}));
    EXPECT_EQ(ownSink, (std::vector<std::string>{"held for its own sink", "at once"}));
    DevConsoleLog::Reset();
}

} // namespace
} // namespace client

namespace client::UI {
namespace {

TEST(ServerDataSummaryTest, MedalStepsLandOnTheRewardsAndNeverBelowZero) {
    const std::vector<std::int32_t> rewards = {10, 25, 60};
    struct Case {
        std::int32_t medals;
        std::optional<std::int32_t> next;
        std::optional<std::int32_t> previous;
    };
    // Going up stops exactly on the next reward: 24 needs 1 to reach 25. Going down stops one
    // below the highest reward reached, so that it is lost: 24 loses 15 and ends at 9, and 70
    // loses 11 and ends at 59. An empty result means there is no reward in that direction.
    const std::vector<Case> cases = {
        {0, 10, std::nullopt}, {10, 15, -1}, {24, 1, -15}, {60, std::nullopt, -1}, {70, std::nullopt, -11},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ServerDataSummary::NextRewardChange(rewards, c.medals), c.next) << c.medals;
        EXPECT_EQ(ServerDataSummary::PreviousRewardChange(rewards, c.medals), c.previous) << c.medals;
    }
    // Taking 50 from 20 medals would end at -30, so the change is cut to -20 and the total ends at
    // zero.
    EXPECT_EQ(ServerDataSummary::ClampedMedalChange(20, -50), -20);
    EXPECT_EQ(ServerDataSummary::ClampedMedalChange(20, -5), -5);
}

TEST(ServerDataSummaryTest, LevelDownGoesToTheLevelStartAndStopsAtTheFirstLevel) {
    // The arguments are the level and the experience gained within it. With 40 gained, level 3 is
    // kept and only its progress goes; at its very start the step leads to level 2. Level 1 at its
    // start has nothing below it, which gives an empty result.
    EXPECT_EQ(ServerDataSummary::LevelDownTarget(3, 40), 3);
    EXPECT_EQ(ServerDataSummary::LevelDownTarget(3, 0), 2);
    EXPECT_EQ(ServerDataSummary::LevelDownTarget(1, 0), std::nullopt);
    EXPECT_EQ(ServerDataSummary::CardProgress(3, 10), "3 / 10");
}

} // namespace
} // namespace client::UI

namespace client {
namespace {

TEST(HighCCUTestTest, StatisticsSortTheDurationsAndTakeTheUpperMiddle) {
    using std::chrono::seconds;
    using Durations = std::vector<HighCCUTest::Clock::duration>;
    // The input is unsorted, so the statistics have to sort it first. The sum of 20 seconds over
    // five runs gives an average of 4, while the figure labelled MEAN is the middle value of the
    // sorted list, here 3.
    EXPECT_EQ(HighCCUTest::StatsOf(Durations{seconds(10), seconds(2), seconds(1), seconds(4), seconds(3)}),
              "MIN: 00:00:01 MAX: 00:00:10 AVERAGE: 4 MEAN: 00:00:03");
    // With an even count there is no single middle, and the upper of the two is taken: index 4 / 2
    // = 2 holds 3 seconds, whereas the average is 2.5.
    EXPECT_EQ(HighCCUTest::StatsOf(Durations{seconds(1), seconds(2), seconds(3), seconds(4)}),
              "MIN: 00:00:01 MAX: 00:00:04 AVERAGE: 2.5 MEAN: 00:00:03");
    // A fraction is written with seven digits and left out when it is zero. Whole days move in
    // front of a dot, so 26 hours become one day and two hours.
    EXPECT_EQ(HighCCUTest::FormatSpan(std::chrono::milliseconds(1500)), "00:00:01.5000000");
    EXPECT_EQ(HighCCUTest::FormatSpan(std::chrono::hours(26)), "1.02:00:00");
}

TEST(HighCCUTestTest, ASecondObjectiveIsRefusedAndNoneStartsNothing) {
    engine::World world;
    auto& test = world.CreateObject("Load").AddComponent<HighCCUTest>();
    test.ChangeObjective(HighCCUTest::Objective::None);
    EXPECT_EQ(test.currentObjective, HighCCUTest::Objective::None);
    // Set directly instead of through ChangeObjective, so the component looks busy without any
    // load being started.
    test.currentObjective = HighCCUTest::Objective::Matchmaking;
    std::vector<std::string> errors;
    auto subscription = engine::Logger::MessageLogged().Subscribe([&errors](const engine::LogMessage& message) {
        if (message.level == kit::LogLevel::Error) errors.push_back(message.text);
    });
    test.ChangeObjective(HighCCUTest::Objective::GiveMedals);
    EXPECT_EQ(test.currentObjective, HighCCUTest::Objective::Matchmaking);
    EXPECT_EQ(errors, (std::vector<std::string>{"We're already trying to do something: Matchmaking"}));
}

} // namespace
} // namespace client

namespace client {
namespace {

TEST(SupportScreenTest, MailLinkCarriesTheFilledTemplatesEscaped) {
    // The order of the table matters. Each placeholder is replaced throughout the text before the
    // next one is taken, so <user_id> inside the display name is still filled in because its entry
    // comes later. Placed earlier, it would be left standing in the mail.
    const SupportScreen::Replacements table = {
        {"<br>", "\n"}, {"<display_name>", "Mira <user_id>"}, {"<user_id>", "abc"}, {"<region>", "unknown"}};
    EXPECT_EQ(SupportScreen::ReplaceVars("Hi<br><user_id>", table), "Hi\nabc");
    EXPECT_EQ(SupportScreen::ReplaceVars("From <display_name> in <region>", table), "From Mira abc in unknown")
        << "a later placeholder is replaced inside an earlier value";
    // Escaping works on bytes, so one accented letter becomes two escapes. A space must be %20 and
    // a real plus %2B, because a mail link does not turn a plus back into a space.
    EXPECT_EQ(SupportScreen::EscapeURL("a b+c\n\xC3\xA9&"), "a%20b%2Bc%0A%C3%A9%26");
    // Subject and body are escaped, while the address is put in unchanged and keeps its @.
    EXPECT_EQ(SupportScreen::MailLink("help@example.com", "Hi there", "Hi\nabc"),
              "mailto:help@example.com?subject=Hi%20there&body=Hi%0Aabc");
}

} // namespace
} // namespace client

namespace client {
namespace {

TEST(FPSCounterTest, TheFigureAveragesTheLatestSamplesAcrossTheWrap) {
    engine::World world;
    engine::Object& object = world.CreateObject("FPS");
    auto& figure = object.AddComponent<engine::Text>();
    auto& counter = object.AddComponent<FPSCounter>();
    // Running a frame lets the component find the text widget on its own object, which DisplayFPS
    // writes to.
    world.RunFrame(0.1f);
    ASSERT_EQ(counter.text.Get(), &figure);

    // Sets the frame time by hand before each sample, so the buffer holds exact values and not
    // those of the frames run here.
    const auto feed = [&counter](int samples, float seconds) {
        for (int i = 0; i < samples; ++i) {
            counter.currentFrameDeltaTime = seconds;
            counter.AddFrameToRingBuffer();
        }
    };
    feed(30, 0.02f);
    counter.DisplayFPS();
    EXPECT_EQ(figure.text, "") << "no figure until more samples than the window";

    // 500 slots wrapped to write index 10: the window is slots 460..499 and 0..9.
    feed(450, 0.04f);
    feed(30, 0.01f);
    // The 30 + 450 + 30 samples make 510, ten more than the buffer holds. The index also shows
    // that the frame run above added no sample of its own.
    ASSERT_EQ(counter.deltaTimesIdx, 10);
    counter.DisplayFPS();
    EXPECT_EQ(figure.text, "FPS: 45") << "20 samples of 0.04 s and 30 of 0.01 s: a mean of 0.022 s";

    counter.ComputeFPS();
    // The lowest rate comes from the longest frame still in the buffer: 1 / 0.04 s is 25.
    EXPECT_FLOAT_EQ(counter.lowestFps.value_or(-1), 25.0f);
}

TEST(FPSCounterTest, LowestRateIgnoresUnfilledSlots) {
    engine::World world;
    auto& counter = world.CreateObject("FPS").AddComponent<FPSCounter>();
    world.RunFrame(0.1f);
    // Only 120 slots are filled. The single slow frame of 0.05 s gives the lowest rate, 1 / 0.05 =
    // 20.
    for (int i = 0; i < 120; ++i) {
        counter.currentFrameDeltaTime = i == 7 ? 0.05f : 0.02f;
        counter.AddFrameToRingBuffer();
    }
    counter.ComputeFPS();
    EXPECT_FLOAT_EQ(counter.lowestFps.value_or(-1), 20.0f);
    // The samples add up to 2.43 s, a mean of 0.02025 s or about 49.4 frames a second. Dividing by
    // all 500 slots would give about 206, so the count of filled slots has to be used.
    EXPECT_NEAR(counter.averageFps.value_or(-1), 1.0f / ((119 * 0.02f + 0.05f) / 120), 0.01f);
}

} // namespace
} // namespace client

namespace client::UI {
namespace {

TEST(OnboardingAdminToggleTest, TheFieldIsFoundByItsName) {
    OnboardingAdminToggle::SerializableNestedField field;
    // The flag is looked up by text at run time, so the compiler does not notice when a flag is
    // renamed and its name here is not. An unknown name throws when it is used.
    field.terminalField = "controlsLearned";
    EXPECT_EQ(field.Name(), "controlsLearned");
    OnboardingState record;
    field.SetValue(record, true);
    EXPECT_TRUE(record.controlsLearned);
    EXPECT_TRUE(field.GetValue(record));

    OnboardingAdminToggle::SerializableNestedField nested;
    // Parents are joined with dots for the name, but reading through them throws here, even though
    // the last part names an existing flag: the path must not be cut down to its end.
    nested.parentFields = std::vector<std::string>{"outer", "inner"};
    nested.terminalField = "controlsLearned";
    EXPECT_EQ(nested.Name(), "outer.inner.controlsLearned");
    EXPECT_THROW(static_cast<void>(nested.GetValue(record)), std::invalid_argument);
    field.terminalField = "noSuchFlag";
    EXPECT_THROW(static_cast<void>(field.GetValue(record)), std::invalid_argument);
}

} // namespace
} // namespace client::UI

namespace client {
namespace {

TEST(PacificTimeTest, FollowsDaylightSavingAndWritesNoLeadingZeros) {
    using namespace std::chrono;
    struct Case {
        sys_seconds utc;
        std::string stamp;
    };
    // Pacific time is eight hours behind UTC in winter and seven in summer, so 17:07 in March is
    // 9:07 and 7:05 in October is 0:05. In spring the clock jumps from 1:59 to 3:00 within one
    // minute. In autumn it falls back from 1:59 to 1:00, so stamps from that hour can occur twice
    // and do not identify a moment.
    const std::vector<Case> cases = {
        {sys_days(2024y / March / 5) + hours(17) + minutes(7), "2024-3-5 9-7"},
        {sys_days(2024y / October / 1) + hours(7) + minutes(5), "2024-10-1 0-5"},
        {sys_days(2024y / March / 10) + hours(9) + minutes(59), "2024-3-10 1-59"},
        {sys_days(2024y / March / 10) + hours(10), "2024-3-10 3-0"},
        {sys_days(2024y / November / 3) + hours(8) + minutes(59), "2024-11-3 1-59"},
        {sys_days(2024y / November / 3) + hours(9), "2024-11-3 1-0"},
    };
    for (const Case& c : cases) EXPECT_EQ(PacificTime::FromUtc(c.utc).FileTimestamp(), c.stamp);
}

} // namespace
} // namespace client

namespace client {
namespace {

class ScriptedTest : public ServiceTest {
public:
    // Shared by all instances, so one assignment sets the outcome for every test of a round.
    // Results are looked up by test name, and at() throws for a name that has no entry.
    inline static std::map<std::string, TestResult> results;
    BOOST_DESCRIBE_CLASS(ScriptedTest, (ServiceTest), (), (), ())
    engine::Task<TestResult> ServiceTestAsync() override { co_return results.at(GetTestName()); }
};

struct Mail {
    std::string to, subject, body;
};

// Mail follows changes of the overall state, not single rounds: the first failure sends one, a
// second failing round sends none, and the first round without failures sends the all-clear.
TEST(ServiceDashboardTest, MailsOnceWhenFailingBeginsAndOnceWhenFixed) {
    const std::filesystem::path status = std::filesystem::path(testing::TempDir()) / "dashboard_status";
    std::filesystem::remove_all(status);
    std::filesystem::create_directories(status);
    // Opening the stream is enough to create the file. Its name contains "BackendTest", so it
    // would be deleted by a clean-up that looked for the test's name anywhere in the file name.
    std::ofstream earlierStatus(status / "OK - 2024-1-1 0-0 BackendTestLong.txt");

    engine::ComponentTypes::Register<ScriptedTest>();
    engine::World world;
    std::vector<Mail> mails;
    auto clock = ServiceDashboard::Clock::time_point{} + std::chrono::hours(24 * 365 * 50);
    engine::Object& templates = world.CreateObject("Templates");
    templates.SetActive(false);
    std::vector<engine::Object*> tests;
    for (const char* name : {"BackendTest", "RoomTest", "GameTest"})
        tests.push_back(&world.CreateObject(name, &templates));
    for (engine::Object* test : tests) test->AddComponent<ScriptedTest>();

    auto& dashboard = world.CreateObject("Dashboard").AddComponent<ServiceDashboard>();
    dashboard.testList = tests;
    dashboard.testStatusDirectory = status;
    dashboard.reportingEmail = "ops@example.com";
    dashboard.now = [&clock] { return clock; };
    dashboard.mailSender = [&mails](const std::string& to, const std::string& subject, const std::string& body) {
        mails.push_back({to, subject, body});
    };
    // Plays one full round in which only the room test's outcome varies, and runs frames until the
    // task is done.
    const auto round = [&](ServiceTest::TestResult room) {
        ScriptedTest::results = {{"BackendTest", ServiceTest::TestResult::Success},
                                 {"RoomTest", room},
                                 {"GameTest", ServiceTest::TestResult::Success}};
        auto task = dashboard.RunTasks();
        while (!task.Done()) world.RunFrame(0.1f);
        // Moves the clock on, so the next round gets another timestamp and its status files cannot
        // simply overwrite the old ones.
        clock += std::chrono::minutes(5);
    };
    round(ServiceTest::TestResult::Failure);
    round(ServiceTest::TestResult::Failure);
    ASSERT_EQ(mails.size(), 1u);
    EXPECT_EQ(mails[0].subject, "Service Dashboard Failure - RoomTest");
    // The script gives GameTest a success, yet it is reported as a dependency failure because
    // RoomTest, listed before it, failed.
    EXPECT_NE(mails[0].body.find("GameTest: DEPENDENCY FAILURE"), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(status / "OK - 2024-1-1 0-0 BackendTestLong.txt"))
        << "another test's status file whose name contains this one's stays";

    round(ServiceTest::TestResult::Success);
    ASSERT_EQ(mails.size(), 2u);
    EXPECT_EQ(mails[1].subject, "Service Dashboard Fixed");
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(status)) {
        static_cast<void>(entry);
        ++files;
    }
    // Three tests plus the file made at the start. After three rounds there would be more if a
    // test's older status file were not removed when its new one is written.
    EXPECT_EQ(files, 4) << "one file per test";

    // A test that hands back an unfinished result is a fault of the test: the round ends with it, unmailed.
    ScriptedTest::results = {{"BackendTest", ServiceTest::TestResult::TestNotComplete}};
    // Only BackendTest has an entry, which is enough because the round must stop at it. Had it
    // gone on, the lookup for the next test would have thrown a different exception.
    auto broken = dashboard.RunTasks();
    while (!broken.Done()) world.RunFrame(0.1f);
    ASSERT_TRUE(broken.Failed());
    try {
        // Result throws the task's stored exception again. If it returned normally, the next line
        // would record the failure, since no handler would run.
        broken.Result();
        ADD_FAILURE() << "the round should have failed";
    } catch (const std::invalid_argument& error) {
        EXPECT_STREQ(error.what(), "Unknown result: TestNotComplete");
    }
    EXPECT_EQ(mails.size(), 2u);
    std::filesystem::remove_all(status);
}

} // namespace
} // namespace client
