#include "client/match/controls/keyboard_mouse_input.h"
#include "client/match/controls/sim_input_poller.h"
#include "client/match/local_player_queries.h"
#include "platform/engine/frame_renderer.h"
#include "sim/state/frame.h"
#include "tests/match/local_match_fixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <iostream>
#include <optional>
#include <string>
#include <typeinfo>
#include <vector>

namespace match_test {
namespace {

/// Stands in for the drawing step: counts the drawn frames and notes the first one whose frame (the predicted one,
/// which the views show) was simulated with the local player pressing slot 0.
class PressDrawnProbe : public engine::FrameRenderer {
public:
    void Render(engine::World&) override {
        ++drawn;
        if (!firstWithPress && PressedInDrawnFrame()) firstWithPress = drawn;
    }

    int drawn = 0;
    std::optional<int> firstWithPress;

private:
    static bool PressedInDrawnFrame() {
        const auto player = client::LocalPlayerQueries::LocalPlayer();
        const sim::Frame* frame = sim::Frame::Current;
        if (!player || frame == nullptr) return false;
        return sim::Input::FromBytes(frame->Inputs[*player].Bytes).Data.isPressed[0];
    }
};

/// Frames from a key pushed into the world's input, between two frames, to the first drawn frame that shows a
/// tick which took it: 1 when the key reaches the ticks of the very next frame. None after a second.
std::optional<int> FramesFromKeyToDrawnFrame(LocalMatch& match) {
    PressDrawnProbe probe;
    match.world->SetRenderer(&probe);
    match.Key(engine::Key::Q, true);
    while (!probe.firstWithPress && probe.drawn < 60) match.Frame();
    match.world->SetRenderer(nullptr);
    match.Key(engine::Key::Q, false);
    match.Frames(3);
    return probe.firstWithPress;
}

/// Moves a component of the match behind every component made so far (the runner's among them): the old one goes
/// and a new one is added on an object of its own, which the world updates after all that came before.
template <class T>
void MoveBehindTheRunner(LocalMatch& match) {
    match.world->FindFirst<T>()->Destroy();
    match.world->CreateObject(std::string("Late ") + typeid(T).name()).AddComponent<T>();
}

// Whatever the order in which the world holds the control scheme, the poller and the runner, a key given before a
// frame reaches that frame's ticks and is drawn at its end: the control schemes read their input in a step of
// the frame before the updates.
TEST(InputLatency, AKeyIsDrawnInTheFrameAfterItWasGivenWhateverTheComponentOrder) {
    const std::vector<std::pair<std::string, std::function<void(LocalMatch&)>>> orders{
        {"the scene's own order", [](LocalMatch&) {}},
        {"the control scheme behind the runner", MoveBehindTheRunner<client::KeyboardMouseInput>},
        {"the poller behind the runner", MoveBehindTheRunner<client::SimInputPoller>},
        {"both behind the runner, the scheme last",
         [](LocalMatch& match) {
             MoveBehindTheRunner<client::SimInputPoller>(match);
             MoveBehindTheRunner<client::KeyboardMouseInput>(match);
         }},
        {"both behind the runner, the poller last",
         [](LocalMatch& match) {
             MoveBehindTheRunner<client::KeyboardMouseInput>(match);
             MoveBehindTheRunner<client::SimInputPoller>(match);
         }},
    };
    for (const auto& [name, reorder] : orders) {
        LocalMatch match;
        ASSERT_TRUE(match.UntilHeroStands()) << name;
        reorder(match);
        match.Frames(2);
        for (int press = 0; press < 3; ++press) {
            const std::optional<int> frames = FramesFromKeyToDrawnFrame(match);
            EXPECT_EQ(frames, 1) << name << ", press " << press;
            std::cout << "[ latency  ] " << name << ": " << (frames ? std::to_string(*frames) : "none")
                      << " frame(s)\n";
        }
    }
}

} // namespace
} // namespace match_test
