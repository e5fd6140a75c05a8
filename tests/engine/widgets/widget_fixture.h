#pragma once

#include "platform/engine/scene/object.h"
#include "platform/engine/scene_drawing/graphics_types.h"
#include "platform/engine/widgets/rect_transform.h"
#include "platform/engine/widgets/ui_canvas.h"
#include "platform/engine/widgets/widget_input.h"
#include "platform/engine/widgets/widget_types.h"
#include "platform/engine/world.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

/// A world with a 1280 x 720 screen canvas (one pixel a unit) and helpers that push input as the window would:
/// positions from the bottom left. Points given here are from the top left, as widgets measure them.
class WidgetTest : public ::testing::Test {
protected:
    static constexpr glm::vec2 Screen{1280, 720};

    explicit WidgetTest(bool phone = false) : world(EnvironmentFor(phone)) {
        engine::RegisterGraphicsTypes();
        engine::RegisterWidgetTypes();
        root = &world.CreateObject("UI");
        canvas = &root->AddComponent<engine::UiCanvas>();
        world.RunFrame(1.0f / 60);
        engine::WidgetInput::Of(world).SetScreenSize(Screen);
    }

    /// A child of `parent` (the canvas when null) at `position` (top left, units) of `size`.
    engine::Object& Box(std::string name, glm::vec2 position, glm::vec2 size, engine::Object* parent = nullptr) {
        engine::Object& object = world.CreateObject(std::move(name), parent ? parent : root);
        auto& transform = object.AddComponent<engine::RectTransform>();
        transform.anchorMin = transform.anchorMax = transform.pivot = glm::vec2(0);
        transform.offset = position;
        transform.size = size;
        return object;
    }

    static engine::Environment EnvironmentFor(bool phone) {
        engine::Environment environment;
        environment.isPhone = phone;
        return environment;
    }
    static glm::vec2 Window(glm::vec2 point) { return {point.x, Screen.y - point.y}; }
    void Frame() { world.RunFrame(1.0f / 60); }
    void MouseDown(glm::vec2 point) {
        world.GetInput().Push(engine::MouseButtonEvent{engine::MouseButton::Left, true, Window(point)});
    }
    void MouseUp(glm::vec2 point) {
        world.GetInput().Push(engine::MouseButtonEvent{engine::MouseButton::Left, false, Window(point)});
    }
    void MouseTo(glm::vec2 point) { world.GetInput().Push(engine::MouseMoveEvent{Window(point)}); }
    /// Presses and releases at `point` over two frames.
    void Click(glm::vec2 point) {
        MouseDown(point);
        Frame();
        MouseUp(point);
        Frame();
    }
    /// Presses at `from`, moves to `to` in `steps` frames and releases there.
    void Drag(glm::vec2 from, glm::vec2 to, int steps = 4) {
        MouseDown(from);
        Frame();
        for (int step = 1; step <= steps; ++step) {
            MouseTo(from + (to - from) * (static_cast<float>(step) / static_cast<float>(steps)));
            Frame();
        }
        MouseUp(to);
        Frame();
    }

    engine::World world;
    engine::Object* root = nullptr;
    engine::UiCanvas* canvas = nullptr;
};
