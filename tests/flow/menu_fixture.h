/*
 * Builds what the menu tests share: two screens that record their hooks, the sample menu loaded
 * from the content folder, a log collector and a reader for graphs given as text. Types have to be
 * registered before a scene or graph that names them is read, so the sample menu does that first,
 * then adds the graph, then the scenes, and only then loads "Menu". Registrations last for the
 * whole process, while scenes are added to each world anew.
 */
#pragma once

#include "client/flow/menu/menu_screen_behavior.h"
#include "client/flow/menu/menu_types.h"
#include "client/flow/menu/menu_ui_animator.h"
#include "client/flow/menu/screen.h"
#include "platform/engine/animation/animator.h"
#include "platform/engine/data/component_type.h"
#include "platform/engine/data/template_library.h"
#include "platform/engine/engine_components.h"
#include "platform/engine/platform/logger.h"
#include "platform/engine/scene_drawing/graphics_types.h"
#include "platform/engine/widgets/widget_types.h"
#include "platform/engine/world.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace menu_test {

/// A screen that writes down the hooks it gets, as "show 1" (first) or "hide 0".
template <class T>
class RecordingScreen : public client::UI::Screen<T> {
public:
    // All hooks write to this one list, so it also shows the order between shows, hides and
    // destruction.
    std::vector<std::string> calls;
    // A test sets this to false to make the screen refuse to show.
    bool canShow = true;

    bool VerifyCanShow() override { return canShow; }
    void OnShowScreen(bool first) override { calls.emplace_back(first ? "show 1" : "show 0"); }
    void OnHideScreen(bool first) override { calls.emplace_back(first ? "hide 1" : "hide 0"); }
    void OnScreenDestroy() override { calls.emplace_back("destroy"); }
};

/// The two screens of the sample menu in content/menu.
class FrontScreen : public RecordingScreen<FrontScreen> {
public:
    // Describes the class without members, so `calls` and `canShow` stay out of the description.
    BOOST_DESCRIBE_CLASS(FrontScreen, (client::UI::Screen<FrontScreen>), (), (), ())
};
class PracticeScreen : public RecordingScreen<PracticeScreen> {
public:
    BOOST_DESCRIBE_CLASS(PracticeScreen, (client::UI::Screen<PracticeScreen>), (), (), ())
};
class FrontScreenBehavior : public client::MenuScreenBehavior<FrontScreen> {};
class PracticeScreenBehavior : public client::MenuScreenBehavior<PracticeScreen> {};

inline const std::filesystem::path Content = std::filesystem::path(SKIRLANE_SOURCE_DIR) / "content";

inline void RegisterTypes() {
    // A static local runs its initialiser once per process, so every fixture may call this
    // function freely.
    static const bool once = [] {
        engine::RegisterEngineComponents();
        engine::RegisterGraphicsTypes();
        engine::RegisterWidgetTypes();
        client::RegisterMenuTypes();
        engine::ComponentTypes::Register<FrontScreen>();
        engine::ComponentTypes::Register<PracticeScreen>();
        engine::StateBehaviourTypes::Register<FrontScreenBehavior>();
        engine::StateBehaviourTypes::Register<PracticeScreenBehavior>();
        return true;
    }();
    static_cast<void>(once);
}

/// The sample menu: the navigation driver with the sample graph, the sound player and the two screens.
class SampleMenu {
public:
    explicit SampleMenu(engine::World& world) : library(Content) {
        RegisterTypes();
        // Runs during the first construction only. Capturing `this` is fine because the lambda is
        // called on the spot and not kept.
        static const bool added = [this] {
            const std::string file = "menu/sample_navigation.json";
            engine::AnimatorControllers::Add("sample_navigation",
                                             std::make_shared<engine::Controller>(
                                                 engine::ReadRecord<engine::Controller>(library.Document(file), file)));
            return true;
        }();
        static_cast<void>(added);
        world.Scenes().Add("Menu", library.SceneFrom("menu/sample_menu.json"));
        // An empty scene, enough to make the menu scene go away and come back.
        world.Scenes().Add("Match", [](engine::World&, engine::Scene&) {});
        world.LoadScene("Menu");
    }
    engine::TemplateLibrary library;
};

/// Collects the engine's log lines while it lives.
class LogLines {
public:
    LogLines()
        : subscription_(engine::Logger::MessageLogged().Subscribe(
              [this](const engine::LogMessage& message) { lines.push_back(message.text); })) {}
    std::vector<std::string> lines;

private:
    // Declared after `lines`, so it is destroyed first and no message can arrive for a list that
    // is gone.
    kit::Subscription subscription_;
};

/// Reads a navigation graph from JSON text.
inline std::shared_ptr<engine::Controller> ControllerFrom(std::string_view json) {
    // The parser throws on malformed JSON, so a mistake in a test's graph ends that test at once.
    return std::make_shared<engine::Controller>(
        engine::ReadRecord<engine::Controller>(boost::json::parse(json), "test controller"));
}

} // namespace menu_test
