/*
 * Samples frame durations into a ring and turns them into an on-screen figure, periodic analytics
 * reports and a run-wide mean. Update stores the latest duration, FixedUpdate copies it into the
 * ring once the game has started, and OnBeforeDraw shows the mean of the newest samples. TrackFPS
 * runs beside them, calling ComputeFPS and then SendReport, which reads the figures just computed.
 * Means are taken over durations and inverted last. The run-wide mean is static, so all counters
 * feed the same one.
 */
#include "client/services/diagnostics/fps_counter.h"

#include "client/foundation/player_events.h"
#include "platform/engine/scene/object.h"
#include "platform/engine/tasks/awaitables.h"
#include "platform/engine/widgets/text.h"
#include "platform/engine/world.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace client {

FPSCounter::WeightedAverage FPSCounter::fpsOverEntireGame;

float FPSCounter::GetAverageFps() {
    // The stored mean is a duration despite the field's name, so it is inverted here: 0.02 seconds
    // gives 50.
    return 1.0f / fpsOverEntireGame.averageFps;
}

float FPSCounter::FiniteAverageFps() {
    const float fps = GetAverageFps();
    return std::isfinite(fps) ? fps : 0.0f;
}

void FPSCounter::OnGameStarted(SimRunner&) {
    gameHasStarted = true;
}

void FPSCounter::OnCreate() {
    SimCallbackBehaviour::OnCreate();
    if (const SimRunner* runner = SimRunner::Default(); runner && runner->GameStarted()) gameHasStarted = true;
    // Comes before the hub check, so frames are measured even when there are no session properties
    // to copy.
    tracking_ = TrackFPS();
    if (!PlayerEvents::Initialized()) return;
    PlayerEventProperties& session = PlayerEvents::Instance()->gameSession.Properties();
    gameMap = session.TryGetValue("Map");
    gameNumHumans = session.TryGetValue("NumberHumans");
    gameNumBots = session.TryGetValue("NumberBots");
}

void FPSCounter::OnEnable() {
    if (!text) text = GetObject().GetComponent<engine::Text>();
    // Only the first enable fills the ring; enabling again keeps the samples already collected.
    if (std::exchange(filled_, true)) return;
    deltaTimes.assign(static_cast<std::size_t>(std::max(numberOfFramesInAverage, 1)),
                      std::numeric_limits<float>::quiet_NaN());
    deltaTimesIdx = 0;
}

void FPSCounter::Update() {
    currentFrameDeltaTime = GetWorld().Clock().deltaTime;
}

void FPSCounter::FixedUpdate() {
    if (gameHasStarted) AddFrameToRingBuffer();
}

void FPSCounter::OnBeforeDraw() {
    if (text) DisplayFPS();
}

void FPSCounter::AddFrameToRingBuffer() {
    const auto size = static_cast<std::int32_t>(deltaTimes.size());
    if (size == 0) return;
    deltaTimes[static_cast<std::size_t>(deltaTimesIdx)] = currentFrameDeltaTime;
    deltaTimesIdx = (deltaTimesIdx + 1) % size;
    deltaTimesCount = std::min(deltaTimesCount + 1, size);
}

void FPSCounter::DisplayFPS() {
    const auto size = static_cast<std::int32_t>(deltaTimes.size());
    const std::int32_t n = displayLastNumberFrames;
    // The count stops at the ring's size, so a figure needs a ring larger than n: with 50, it
    // appears from the 51st sample.
    if (size == 0 || n <= 0 || deltaTimesCount <= n) return;
    float sum = 0;
    for (std::int32_t k = 0; k < n; ++k) {
        // The remainder of a negative number is negative in C++, hence the added size: with size
        // 500, next slot 10 and n 50, k = 0 gives -40 and then slot 460.
        const std::int32_t slot = ((deltaTimesIdx - n + k) % size + size) % size;
        sum += deltaTimes[static_cast<std::size_t>(slot)];
    }
    const float mean = sum / static_cast<float>(n);
    if (!(mean > 0)) return;
    builder.Clear();
    builder.AppendString(u"FPS: ");
    builder.AppendInt(static_cast<std::int32_t>(1.0f / mean));
    // The figure is ASCII: its UTF-16 units are its bytes.
    text->text.assign(builder.Text().begin(), builder.Text().end());
}

void FPSCounter::ComputeFPS() {
    float sum = 0;
    float longest = 0;
    for (std::int32_t i = 0; i < deltaTimesCount; ++i) sum += deltaTimes[static_cast<std::size_t>(i)];
    for (float value : deltaTimes)
        if (!std::isnan(value)) longest = std::max(longest, value);
    // Inverting the mean duration weights slow frames by their length: 0.01 and 0.03 seconds give
    // 50, not the 66.7 that averaging the two rates would.
    if (deltaTimesCount > 0) averageFps = 1.0f / (sum / static_cast<float>(deltaTimesCount));
    if (longest > 0) lowestFps = 1.0f / longest;
    WeightedAverage& run = fpsOverEntireGame;
    if (run.weight == 0) {
        run.weight = 1;
        run.averageFps = currentFrameDeltaTime;
    } else {
        const auto w = static_cast<float>(run.weight);
        // Folds in one sample without keeping the old ones: mean 0.02 at weight 3 and a new 0.04
        // give 0.01 + 0.015 = 0.025.
        run.averageFps = currentFrameDeltaTime / (w + 1) + run.averageFps * (w / (w + 1));
        ++run.weight;
    }
}

void FPSCounter::SendReport() {
    // A zero frame time would make the figures infinite, which no JSON can carry.
    if (!averageFps || !lowestFps || !std::isfinite(*averageFps) || !(currentFrameDeltaTime > 0)) return;
    PlayerEventProperties properties;
    properties.AddProperty("Average FPS", *averageFps);
    properties.AddProperty("FPS", static_cast<std::int32_t>(1.0f / currentFrameDeltaTime));
    properties.AddProperty("Lowest FPS", static_cast<std::int32_t>(*lowestFps));
    if (gameMap) properties.Set("Map", *gameMap);
    if (gameNumHumans) properties.Set("NumberHumans", *gameNumHumans);
    if (gameNumBots) properties.Set("NumberBots", *gameNumBots);
    send("fps_ingame", properties);
}

engine::Task<> FPSCounter::TrackFPS() {
    co_await engine::WaitUntil([this] { return gameHasStarted; });
    co_await engine::Delay(5);
    while (true) {
        ComputeFPS();
        if (HubExists()) SendReport();
        co_await engine::Delay(10);
    }
}

} // namespace client
