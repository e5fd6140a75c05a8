#pragma once

#include "client/foundation/char_array_builder.h"
#include "client/services/analytics/event_sink.h"
#include "platform/engine/scene/component.h"
#include "platform/engine/tasks/task.h"
#include "platform/sdk/property_value.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace engine {
class Text;
}

namespace client {

/// Measures the frame rate during a match: a ring of recent frame durations sampled at the fixed step once the
/// game has started, an optional live "FPS: " figure, an "fps_ingame" report 5 seconds after the start and
/// then every 10 seconds, and a run-wide average for the game session's end. A report whose figures would not
/// be finite (no frame time yet) is not sent.
class FPSCounter : public engine::Component {
public:
    struct WeightedAverage {
        std::int32_t weight = 0;
        float averageFps = 0; ///< The running mean of the sampled frame durations, in seconds.
    };

    std::int32_t numberOfFramesInAverage = 500;
    std::int32_t displayLastNumberFrames = 50;
    engine::Text* text = nullptr;
    std::vector<float> deltaTimes;
    std::int32_t deltaTimesIdx = 0;
    std::int32_t deltaTimesCount = 0;
    CharArrayBuilder builder;
    std::optional<float> averageFps;
    std::optional<float> lowestFps;
    float currentFrameDeltaTime = 0;
    std::optional<sdk::PropertyValue> gameMap;
    std::optional<sdk::PropertyValue> gameNumHumans;
    std::optional<sdk::PropertyValue> gameNumBots;
    bool gameHasStarted = false;

    EventSink send = HubEventSink();

    static WeightedAverage fpsOverEntireGame;
    /// The frame rate over every sample of the run: infinity before the first one.
    static float GetAverageFps();

    /// The simulation's game-start callback.
    void OnGameStarted() { gameHasStarted = true; }
    void AddFrameToRingBuffer();
    void DisplayFPS();
    void ComputeFPS();

protected:
    void OnCreate() override;
    void OnEnable() override;
    void Update() override;
    void FixedUpdate() override;
    void OnBeforeDraw() override;

private:
    engine::Task<> TrackFPS();
    void SendReport();

    bool filled_ = false;
    engine::Task<> tracking_;
};

} // namespace client
