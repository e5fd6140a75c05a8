#pragma once

#include "client/foundation/char_array_builder.h"
#include "client/match/sim_runner.h"
#include "client/services/analytics/event_sink.h"
#include "platform/engine/scene/handle.h"
#include "platform/engine/tasks/task.h"
#include "platform/engine/widgets/text.h"
#include "platform/sdk/property_value.h"

#include <boost/describe.hpp>

#include <cstdint>
#include <optional>
#include <vector>

namespace client {

/// Measures the frame rate during a match: a ring of recent frame durations sampled at the fixed step once the
/// game has started, an optional live "FPS: " figure, an "fps_ingame" report 5 seconds after the start and
/// then every 10 seconds, and a run-wide average for the game session's end. A report whose figures would not
/// be finite (no frame time yet) is not sent. A counter made after its match started counts from then on.
class FPSCounter : public SimCallbackBehaviour {
public:
    struct WeightedAverage {
        std::int32_t weight = 0;
        float averageFps = 0; ///< The running mean of the sampled frame durations, in seconds.
    };

    std::int32_t numberOfFramesInAverage = 500;
    std::int32_t displayLastNumberFrames = 50;
    engine::Handle<engine::Text> text; ///< Its own object's text when none is set.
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
    BOOST_DESCRIBE_CLASS(FPSCounter, (), (numberOfFramesInAverage, displayLastNumberFrames, text), (), ())

    static WeightedAverage fpsOverEntireGame;
    /// The frame rate over every sample of the run: infinity before the first one.
    static float GetAverageFps();

    /// The frame rate over every sample of the run, or 0 while there is none: a figure any report can carry.
    static float FiniteAverageFps();

    void AddFrameToRingBuffer();
    void DisplayFPS();
    void ComputeFPS();

protected:
    void OnGameStarted(SimRunner& runner) override;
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
