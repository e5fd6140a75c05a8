/*
 * Starts a real server process and builds a game world whose backend facade points at it, so that
 * meta tests run against live answers. A Server must be built first, since a Player takes its port
 * and key from it. Building a Player only configures the backend; BringUp then runs the world
 * until the facade reports itself ready. Await and Pump drive that same world while they wait, and
 * Frames moves it on by a fixed amount.
 */
#pragma once

#include "client/backend/backend_singleton.h"
#include "client/flow/flow_types.h"
#include "client/flow/menu/menu_types.h"
#include "client/flow/menu/menu_ui_animator.h"
#include "client/foundation/main_thread_task_queue.h"
#include "client/foundation/player_events.h"
#include "client/meta/meta_types.h"
#include "client/meta/progression/meta_content.h"
#include "platform/engine/animation/animator.h"
#include "platform/engine/data/template_library.h"
#include "platform/engine/engine_components.h"
#include "platform/engine/scene_drawing/graphics_types.h"
#include "platform/engine/widgets/widget_types.h"
#include "tests/backend/server_process.h"
#include "tests/services/sdk/sdk_test_support.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace metatest {

// Both paths come from macros that the build has to define.
inline const std::filesystem::path Source = SKIRLANE_SOURCE_DIR;
inline const std::filesystem::path Baked = SKIRLANE_BAKED_CATALOGUE;

using sdk::test::FixedClock;

/// The real server serving the game's baked catalogue, in a data folder of its own.
struct Server {
    // Declared before the process, whose initialiser copies into it; in reverse order of
    // destruction the process object then goes before the folder object.
    backendtest::TempDir dir;
    std::unique_ptr<backendtest::ServerProcess> process = [this] {
        // The catalogue is in place before the process object is made. copy_file throws if the
        // baked file is absent, which ends the test here.
        std::filesystem::copy_file(Baked, dir.Path() / "catalogue.json");
        return std::make_unique<backendtest::ServerProcess>(dir.Path());
    }();
};

/// One player's game: a world with analytics, the backend facade on `server`, the run's catalogue, a menu
/// navigation machine and whichever meta screens a test instantiates from content/.
struct Player {
    Player(const Server& server, const std::string& deviceId) : world(backendtest::MakeWorld(deviceId)) {
        // A function-local static, so registration happens once per test process however many
        // players are built.
        static const bool registered = [] {
            engine::RegisterEngineComponents();
            engine::RegisterGraphicsTypes();
            engine::RegisterWidgetTypes();
            client::RegisterMenuTypes();
            client::RegisterMetaTypes();
            client::RegisterFlowTypes(); // Screens show heroes on stages of their own.
            client::RegisterMetaAnimators(Source / "content");
            engine::TemplateLibrary tests(Source / "tests" / "meta");
            engine::AnimatorControllers::Add(
                "meta_test_navigation", std::make_shared<engine::Controller>(engine::ReadRecord<engine::Controller>(
                                            tests.Document("meta_navigation.json"), "meta_navigation.json")));
            return true;
        }();
        static_cast<void>(registered);
        // The menu screens show only in the menu scene, the first one built.
        world->Scenes().Add("Menu", [](engine::World& menu, engine::Scene&) {
            menu.CreateObject("Queue").AddComponent<client::MainThreadTaskQueue>();
        });
        world->LoadScene("Menu");
        world->RunFrame(0.02f);
        world->CreateObject("Analytics").AddComponent<client::PlayerEvents>(sdk);
        auto& content = world->CreateObject("Content").AddComponent<client::MetaContent>();
        // Set before the backend is configured, because the backend's item list is read through
        // MetaContent::Catalogue() a few lines down and dereferenced at once.
        content.SetCatalogue(std::make_shared<client::MetaCatalogue>(client::MetaCatalogue::Load(Baked)));
        backend = &world->CreateObject("Backend").AddComponent<client::BackendSingleton>();
        backend->ipAddress = "127.0.0.1";
        backend->useCustomPort = true;
        backend->port = server.process->Port();
        backend->serverKey = server.process->ServerKey();
        backend->keepLogOn = true;
        backend->surroundings.catalogue = client::MetaContent::Catalogue()->items;
        engine::Object& navigation = world->CreateObject("Navigation");
        navigation.AddComponent<engine::Animator>().SetController(
            engine::AnimatorControllers::Find("meta_test_navigation"));
        navigation.AddComponent<client::MenuUIAnimator>();
    }

    /// Builds a screen template of content/ under the world's root.
    engine::Object& Screen(const std::string& file, engine::Object* parent = nullptr) {
        // With a parent given, the screen hangs below that object instead of the root.
        return library.Instantiate(*world, file, parent);
    }

    bool BringUp() {
        return backendtest::Pump(*world, [] { return client::BackendSingleton::InstanceInitialized(); });
    }
    template <class T>
    T Await(const engine::Task<T>& task) {
        return backendtest::Await(*world, task);
    }
    bool Pump(const std::function<bool()>& done) { return backendtest::Pump(*world, done); }
    void Frames(int count) {
        // Each frame is 0.02 s, so Frames(30) passes 0.6 s of game time.
        for (int i = 0; i < count; ++i) world->RunFrame(0.02f);
    }
    /// How many analytics events named `name` the game has recorded.
    int Events(const std::string& name) const {
        // The log is read afresh on each call, and a file that cannot be opened counts as 0. Lines
        // are counted, not matches, and the quotes in the key keep "win" from matching "winner".
        std::ifstream file(sdk->EventsPath());
        const std::string key = "\"name\":\"" + name + "\"";
        int count = 0;
        for (std::string line; std::getline(file, line);) count += line.find(key) != std::string::npos ? 1 : 0;
        return count;
    }

    // The order of these members matters: the analytics object is built from the profile folder
    // and the clock, and the world, declared after all three, is destroyed before them.
    backendtest::TempDir profile;
    FixedClock clock;
    std::shared_ptr<sdk::AnalyticsSdk> sdk = std::make_shared<sdk::AnalyticsSdk>(profile.Path(), clock);
    std::unique_ptr<engine::World> world;
    // Points at a component held by the world, so it is valid no longer than the world is.
    client::BackendSingleton* backend = nullptr;
    engine::TemplateLibrary library{Source / "content"};
};

} // namespace metatest
