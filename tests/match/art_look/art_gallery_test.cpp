/*
 * Instantiates the authored art templates in a running world, steps it frame by frame, and judges
 * the result by logged warnings, animator states, shared meshes and rendered pixels. ArtTest gives
 * each test its own world, template library and list of warnings. A test usually instantiates,
 * steps, and only then shoots, since a shot draws the world as it stands without advancing it.
 * VarietyOf reduces a picture to two numbers, so a blank or flat render fails without a reference
 * image. The pictures are also saved to the shots folder for people to look at.
 */
#include "client/match/views/entity_bound_views.h"
#include "client/match/views/spawn_effect.h"
#include "client/modes/hud/mode_hud.h"
#include "platform/engine/animation/animator.h"
#include "platform/engine/animation/controller_files.h"
#include "platform/engine/data/template_library.h"
#include "platform/engine/engine_components.h"
#include "platform/engine/platform/logger.h"
#include "platform/engine/scene_drawing/drawable.h"
#include "platform/engine/scene_drawing/graphics_types.h"
#include "platform/engine/scene_drawing/mesh_renderer.h"
#include "platform/engine/scene_drawing/scene_camera.h"
#include "platform/engine/scene_drawing/scene_renderer.h"
#include "platform/engine/scene_drawing/static_batch.h"
#include "platform/engine/world.h"
#include "tests/engine/gpu/render_fixture.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>

using namespace engine;

namespace {

const std::filesystem::path Content = std::filesystem::path(SKIRLANE_SOURCE_DIR) / "content";
// The clip test and the card test walk this list, so a hero left out of it is checked by neither.
const std::vector<std::string> Heroes{"tarvick", "yssolin", "oolmara", "sivrel",
                                      "pemmet",  "krundle", "fennowy", "maudrin"};

/// Every template file below the art folders, as paths from the content folder.
std::vector<std::string> ArtTemplates() {
    std::vector<std::string> files;
    for (const char* folder : {"models", "effects"}) {
        // A recursive iterator throws on a folder that does not exist, so a missing one is passed
        // over.
        if (!std::filesystem::is_directory(Content / folder)) continue;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(Content / folder)) {
            // The generic form has forward slashes on every platform, which the prefix checks
            // below depend on.
            const std::string file = std::filesystem::relative(entry.path(), Content).generic_string();
            // Controllers, ability tables and the renderer's settings sit beside the art but draw nothing.
            if (entry.path().extension() != ".json" || file.starts_with("models/animations/") ||
                file.starts_with("models/ability_animations/") || file == "models/render_settings.json")
                continue;
            files.push_back(file);
        }
    }
    // Directory order is unspecified; sorting gives every run the same order of templates.
    std::sort(files.begin(), files.end());
    return files;
}

/// How much a picture varies: the spread of its brightness and the number of distinct colours in it.
struct Variety {
    double spread = 0;
    std::size_t colours = 0;
};

// Gets the standard deviation in one pass from the sum and the sum of squares. Two pixels of
// brightness 0 and 100 have mean 50 and mean square 5000, so the variance is 2500 and the spread
// 50. The image must have at least one pixel, because both means divide by the count.
Variety VarietyOf(const Image& image) {
    double sum = 0;
    double squares = 0;
    std::set<std::uint32_t> colours;
    const int count = image.Width() * image.Height();
    for (int y = 0; y < image.Height(); ++y) {
        for (int x = 0; x < image.Width(); ++x) {
            const glm::u8vec4 pixel = image.At(x, y);
            const double light = 0.3 * pixel.x + 0.59 * pixel.y + 0.11 * pixel.z;
            sum += light;
            squares += light * light;
            // Packs red, green and blue into one number; alpha is left out, so pixels differing
            // only in alpha count as one colour.
            colours.insert(static_cast<std::uint32_t>(pixel.x) << 16 | static_cast<std::uint32_t>(pixel.y) << 8 |
                           pixel.z);
        }
    }
    const double mean = sum / count;
    // Rounding can push the variance of a flat picture just below zero, and its square root would
    // then be NaN.
    return {std::sqrt(std::max(0.0, squares / count - mean * mean)), colours.size()};
}

/// The view names (heroes/..., effects/...) that the authored content gives its assets.
std::set<std::string> NamedViews() {
    // Accepts the keys `viewName`, `view` and any letters ending in `View`, and captures only the
    // path: `hitView: effects/burst_1` gives `effects/burst_1`. Values outside heroes/ and
    // effects/ are ignored.
    const std::regex named(R"((?:viewName|view|[A-Za-z]*View):\s*((?:heroes|effects)/[a-z0-9_/]+))");
    std::set<std::string> views;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(Content)) {
        if (entry.path().extension() != ".yaml") continue;
        std::ifstream stream(entry.path());
        // The text needs a name of its own because the regex iterators point into it for the whole
        // loop.
        const std::string text{std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
        for (auto match = std::sregex_iterator(text.begin(), text.end(), named); match != std::sregex_iterator();
             ++match)
            views.insert((*match)[1].str());
    }
    return views;
}

class ArtTest : public RenderTest {
protected:
    // The base fixture comes first, then the component types, so that they are known before a
    // template asks for them. The log subscription precedes the world and the library, so warnings
    // raised while those are created are caught too.
    void SetUp() override {
        RenderTest::SetUp();
        RegisterGraphicsTypes();
        RegisterEngineComponents();
        // Mode views (the death circle's ring) carry the mode presentation's components.
        client::RegisterModeComponents();
        client::RegisterEntityBoundViews();
        AddControllerFiles(Content, "models/animations");
        warnings_ = Logger::MessageLogged().Subscribe([this](const LogMessage& message) {
            if (message.level >= kit::LogLevel::Warning) logged_.push_back(message.text);
        });
        world_ = std::make_unique<World>();
        library_ = std::make_unique<TemplateLibrary>(Content);
    }

    // Uses a fixed step, so frame counts translate into time: 60 frames are one second, however
    // fast the machine is.
    void Step(int frames) {
        for (int i = 0; i < frames; ++i) world_->RunFrame(1.0f / 60);
    }

    // Each shot gets a fresh renderer and runs no frame, so changes must be stepped before it. A
    // repeated name overwrites the earlier picture.
    Image Shoot(const std::string& name, glm::ivec2 size = {1280, 720}) {
        SceneRenderer renderer([size] { return size; });
        Image image = renderer.RenderToImage(*world_, size);
        std::filesystem::create_directories(SKIRLANE_SHOTS_DIR);
        image.SavePng(std::string(SKIRLANE_SHOTS_DIR) + "/" + name + ".png");
        return image;
    }

    std::unique_ptr<World> world_;
    std::unique_ptr<TemplateLibrary> library_;
    std::vector<std::string> logged_;
    // Declared last and therefore destroyed first, before the list that its handler writes into.
    kit::Subscription warnings_;
};

} // namespace

TEST_F(ArtTest, EveryTemplateBuildsAndDraws) {
    const std::vector<std::string> files = ArtTemplates();
    ASSERT_FALSE(files.empty());
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        Object& root = library_->Instantiate(*world_, file);
        // Passing true includes inactive objects, because a template may hold its parts off until
        // they are needed.
        EXPECT_FALSE(root.GetComponentsInChildren<Drawable>(true).empty());
    }
    Step(2);
    // Comparing with an empty list, rather than asking whether it is empty, prints the offending
    // messages on failure.
    EXPECT_EQ(logged_, std::vector<std::string>{});
}

// Needs only files, so it does without the rendering fixture.
TEST(ArtViews, EveryViewTheContentNamesHasATemplate) {
    for (const std::string& view : NamedViews()) {
        // Hero views live under models/ and effect views directly under the content folder:
        // `heroes/x` becomes `models/heroes/x.json`, while `effects/x` becomes `effects/x.json`.
        const std::filesystem::path file =
            view.starts_with("heroes/") ? Content / "models" / (view + ".json") : Content / (view + ".json");
        EXPECT_TRUE(std::filesystem::exists(file)) << view;
    }
}

TEST_F(ArtTest, TheSpawnWallGlowsInThePlayersColourOnlyOnceItsClockRuns) {
    Object& eye = world_->CreateObject("Camera");
    eye.AddComponent<SceneCamera>().clearColour = {0.5f, 0.5f, 0.5f, 1};
    eye.SetPosition({0, 2.4f, 5.5f});
    eye.local.SetEulerDegrees({14, 180, 0});
    Object& spawn = library_->Instantiate(*world_, "effects/spawn_effect.json");
    auto* authored = spawn.GetComponent<client::SpawnEffect>();
    ASSERT_NE(authored, nullptr);
    EXPECT_FALSE(authored->IsEnabled()) << "the template holds the effect off until it is timed";
    auto& effect = *authored;
    // Counts pixels whose blue exceeds red by more than 40. The grey background has equal
    // channels, so it adds nothing.
    const auto blue = [](const Image& image) {
        int count = 0;
        for (int y = 0; y < image.Height(); ++y)
            for (int x = 0; x < image.Width(); ++x)
                if (const glm::u8vec4 p = image.At(x, y); p.z > p.x + 40) ++count;
        return count;
    };
    effect.Initialize({0.2f, 0.5f, 1, 1}, -1);
    Step(2);
    EXPECT_EQ(blue(Shoot("spawn_wall_before", {320, 240})), 0) << "nothing shows before the effect starts";
    // The two frames that follow add about 0.033 s, so the shot falls roughly 0.017 s before the
    // peak and not after it.
    effect.SetTime(effect.HowLongAfterStartingTheEffectPeaks() - 0.05f);
    Step(2);
    EXPECT_GT(blue(Shoot("spawn_wall_peak", {320, 240})), 2000) << "at its peak wall and ring glow in the colour";
    EXPECT_EQ(logged_, std::vector<std::string>{});
}

TEST_F(ArtTest, InstancesOfATemplateDrawOneSharedMesh) {
    Object& first = library_->Instantiate(*world_, "models/heroes/krundle.json");
    Object& second = library_->Instantiate(*world_, "models/heroes/krundle.json");
    Object& other = library_->Instantiate(*world_, "models/heroes/pemmet.json");
    Object& camera = world_->CreateObject("Camera");
    camera.local.position = {0, 1, -6};
    camera.AddComponent<SceneCamera>();
    Step(1);
    Shoot("shared_meshes", {64, 64});
    // Read only after a shot, since it asks for the mesh that was drawn.
    const auto body = [](Object& hero) { return hero.Find("Rig/Hips")->GetComponent<MeshRenderer>()->DrawnMesh(); };
    // Two missing meshes would also compare equal, so the first must exist before they are
    // compared.
    ASSERT_TRUE(body(first));
    EXPECT_EQ(body(first), body(second));
    EXPECT_NE(body(first), body(other));
}

TEST_F(ArtTest, EveryHeroPlaysEveryClipOnTheSharedRig) {
    struct Cue {
        std::function<void(Animator&)> act;
        const char* state;
    };
    // The order matters, because each cue starts from the state the one before it left. The second
    // "Death" sets a running speed while dead and expects no change, and "Revive" has to clear
    // `dead` before its trigger.
    const std::vector<Cue> cues{
        {[](Animator& a) { a.SetFloat("speed", 8); }, "Run"},
        {[](Animator& a) { a.SetFloat("speed", 0); }, "Idle"},
        {[](Animator& a) { a.SetTrigger("ability0"); }, "Ability0"},
        {[](Animator& a) { a.SetTrigger("ability1"); }, "Ability1"},
        {[](Animator& a) { a.SetTrigger("ability2"); }, "Ability2"},
        {[](Animator& a) { a.SetTrigger("ability3"); }, "Ability3"},
        {[](Animator& a) { a.SetTrigger("hit"); }, "Hit"},
        {[](Animator& a) { a.SetBool("dead", true); }, "Death"},
        {[](Animator& a) { a.SetFloat("speed", 8); }, "Death"},
        {[](Animator& a) {
             a.SetBool("dead", false);
             a.SetTrigger("revive");
         },
         "Revive"},
        {[](Animator& a) { a.SetTrigger("win"); }, "Win"},
        {[](Animator& a) { a.SetTrigger("lose"); }, "Lose"},
    };
    for (const std::string& hero : Heroes) {
        SCOPED_TRACE(hero);
        Object& root = library_->Instantiate(*world_, "models/heroes/" + hero + ".json");
        auto* animator = root.GetComponent<Animator>();
        ASSERT_TRUE(animator);
        ASSERT_TRUE(root.Find("Rig/Hips/team") && root.Find("Rig/Hips/team")->GetComponent<MeshRenderer>());
        // One frame lets the animator enter its starting state before it is read.
        Step(1);
        EXPECT_EQ(animator->CurrentState().name, "Idle");
        std::set<std::string> poses;
        for (const Cue& cue : cues) {
            cue.act(*animator);
            Step(3);
            EXPECT_EQ(animator->CurrentState().name, cue.state);
            // The state is checked after 3 frames, but the pose is taken after 15, a quarter of a
            // second in, when the clip has had time to move the rig.
            Step(12);
            const Object& arm = *root.Find("Rig/Hips/Arm R");
            const Object& rig = *root.Find("Rig");
            // Whole degrees keep tiny differences from counting as new poses. The twelve cues must
            // yield at least six distinct ones.
            const glm::vec3 pose = glm::round(arm.local.EulerDegrees() + rig.local.EulerDegrees());
            poses.insert(std::to_string(pose.x) + "," + std::to_string(pose.y) + "," + std::to_string(pose.z));
        }
        EXPECT_GE(poses.size(), 6U) << "the clips move the rig";
        // An earlier cue left the speed at 8; with it at 0, the stopped ability can settle in
        // Idle.
        animator->SetFloat("speed", 0);
        animator->SetTrigger("ability2");
        Step(60);
        EXPECT_EQ(animator->CurrentState().name, "Ability2") << "an ability holds until the match lets it go";
        // The match lets an ability's move go on past its end before it stops it.
        animator->SetFloat("normalized time", 1);
        animator->SetTrigger("ability stopped");
        Step(10);
        EXPECT_EQ(animator->CurrentState().name, "Idle") << "a stopped ability returns to idle";
        // The frame after the destruction clears this hero away before the next one is built.
        world_->Destroy(root);
        Step(1);
    }
    EXPECT_EQ(logged_, std::vector<std::string>{});
}

TEST_F(ArtTest, TheGalleriesMakePicturesWorthLookingAt) {
    for (const char* scene : {"art_gallery", "art_arena_orchard", "art_arena_harbour", "art_arena_quarry"}) {
        SCOPED_TRACE(scene);
        world_->Scenes().Add(scene, library_->SceneFrom("scenes/" + std::string(scene) + ".json"));
        world_->LoadScene(scene);
        Step(1);
        // Merging comes before the shots, so the pictures show the merged scenery. A scene without
        // a "Scenery" object skips this step.
        if (Object* scenery = world_->Find("Scenery")) EXPECT_GT(MergeStaticMeshes(*scenery), 100);
        // The frame counts add up: the shots fall at frames 31 and 181, about 0.5 s and 3 s into
        // the scene.
        for (const auto& [frames, later] : {std::pair{30, ""}, {150, "_later"}}) {
            Step(frames);
            const std::string name = scene + std::string(later);
            const Variety variety = VarietyOf(Shoot(name));
            EXPECT_GT(variety.spread, 12) << name;
            EXPECT_GT(variety.colours, 500U) << name;
        }
    }
    EXPECT_EQ(logged_, std::vector<std::string>{});
}

TEST_F(ArtTest, TheCardToolCapturesADistinctCardOfEachHero) {
    const std::filesystem::path out = std::filesystem::path(SKIRLANE_SHOTS_DIR) / "cards";
    // Cards from an earlier run are removed, so a tool that writes nothing cannot pass on old
    // pictures.
    std::filesystem::remove_all(out);
    // The tool draws through the GL driver, whose allocations a leak check cannot tell from ours.
    const std::string command = std::string("ASAN_OPTIONS=detect_leaks=0 ") + SKIRLANE_CARDS_TOOL + " --content " +
                                Content.string() + " --out " + out.string() + " --width 160 --height 200 > /dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    // Equal cards collapse into one entry of the set, so its size matches the number of heroes
    // only if every card differs.
    std::set<std::vector<std::uint8_t>> pictures;
    for (const std::string& hero : Heroes) {
        SCOPED_TRACE(hero);
        const Image card = Image::LoadFile((out / ("card_" + hero + ".png")).string());
        EXPECT_EQ(card.Width(), 160);
        EXPECT_GT(VarietyOf(card).colours, 300U);
        pictures.insert(card.EncodePng());
    }
    EXPECT_EQ(pictures.size(), Heroes.size());
    // A content folder that does not exist must make the tool exit with an error; its message is
    // kept out of the test output.
    const std::string bad =
        std::string(SKIRLANE_CARDS_TOOL) + " --content /no/such/folder --out " + out.string() + " 2> /dev/null";
    EXPECT_NE(std::system(bad.c_str()), 0);
}

TEST_F(ArtTest, EachAbilityDemoLoopsInItsOwnTexture) {
    const std::filesystem::path out = std::filesystem::path(SKIRLANE_SHOTS_DIR) / "demos";
    std::filesystem::create_directories(out);
    SceneRenderer renderer([] { return glm::ivec2(64, 64); });
    std::size_t demos = 0;
    for (const auto& entry : std::filesystem::directory_iterator(Content / "models" / "demos")) {
        const std::string ability = entry.path().stem().string();
        SCOPED_TRACE(ability);
        Object& demo = library_->Instantiate(*world_, "models/demos/" + ability + ".json");
        auto* camera = demo.GetComponentInChildren<SceneCamera>();
        ASSERT_TRUE(camera && camera->DrawsToTexture());
        std::set<std::vector<std::uint8_t>> frames;
        for (int shot = 0; shot < 3; ++shot) {
            Step(20);
            // The returned image is dropped. The call is made so that the demo's camera draws into
            // its own texture, which is read next.
            renderer.RenderToImage(*world_, {64, 64});
            const Image frame = camera->Target()->ReadPixels();
            EXPECT_GT(VarietyOf(frame).colours, 200U);
            // Shots are 20 frames apart, a third of a second. Equal ones collapse in the set, so
            // three entries prove that the picture changed each time.
            frames.insert(frame.EncodePng());
            if (shot == 1) frame.SavePng((out / (ability + ".png")).string());
        }
        EXPECT_EQ(frames.size(), 3U) << "the demo moves";
        world_->Destroy(demo);
        Step(1);
        ++demos;
    }
    // The exact count catches a demo that goes missing, which the loop over the folder cannot
    // notice. Adding or removing a demo means changing it.
    EXPECT_EQ(demos, 32U);
    EXPECT_EQ(logged_, std::vector<std::string>{});
}
