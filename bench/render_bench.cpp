/*
 * Times two complete frames, a 3D match view and a 2D menu, each drawn into an off-screen 1280 by
 * 720 target. Both benchmarks create their meshes, fonts and textures ahead of the loop, so the
 * timing covers drawing alone. Each pass takes the frame statistics once to start afresh and again
 * after drawing, and sums the second reading for SetFrameCounters to average.
 */
#include "platform/engine/gpu/canvas.h"
#include "platform/engine/gpu/font_files.h"
#include "platform/engine/gpu/frame_stats.h"
#include "platform/engine/gpu/gl_context.h"
#include "platform/engine/gpu/mesh_builder.h"
#include "platform/engine/gpu/render_texture.h"
#include "platform/engine/gpu/renderer.h"
#include "platform/engine/gpu/solids.h"

#include <benchmark/benchmark.h>
#include <glm/gtc/matrix_transform.hpp>

#include <vector>

namespace {

using namespace engine;

glm::mat4 At(glm::vec3 position) {
    return glm::translate(glm::mat4(1), position);
}

// Call it after the timing loop, when the iteration count is final. The totals become means per
// frame, while fps is a rate that the library divides by the measured time, which is wall time
// under UseRealTime.
void SetFrameCounters(benchmark::State& state, const FrameStats& total) {
    const auto frames = static_cast<double>(state.iterations());
    state.counters["drawCalls"] = static_cast<double>(total.drawCalls) / frames;
    state.counters["triangles"] = static_cast<double>(total.triangles) / frames;
    state.counters["fps"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
}

// A match view at 720p: the merged floor, 12 outlined heroes of four parts with blob shadows, aim lines and
// 300 particles, through the software driver when there is no GPU.
void ArenaFrame720p(benchmark::State& state) {
    // Declared first so that it is destroyed last: the GL objects below need a current context
    // both to be created and to be released.
    GlContext context;
    RenderTexture target(1280, 720);
    Renderer renderer;
    MeshBuilder floorBuilder;
    // The 15 by 11 tiles go into one builder, so the floor's 165 boxes become a single mesh and
    // need one Draw.
    for (int x = -7; x <= 7; ++x)
        for (int z = -5; z <= 5; ++z) floorBuilder.Add(RoundedBox({0.96f, 0.06f, 0.96f}, 0.03f, 1), At({x, 0, z}));
    const Mesh floor(floorBuilder.Build());
    const Mesh body(Capsule(0.42f, 1.1f)), head(Sphere(0.4f)), hat(Cone(0.3f, 0.5f, 16)),
        crate(RoundedBox({1, 1, 1}, 0.1f));
    // The capacity matches the 300 emitted below, and the loop never advances the system, so its
    // load stays the same from frame to frame.
    ParticleSystem sparks({.lifetimeMin = 10, .lifetimeMax = 10, .capacity = 300}, 1);
    sparks.Emit(300, {0, 0.5f, 0}, 5);
    Camera camera = Camera::Perspective(34);
    camera.LookAt({0, 9, 11}, {0, 0.6f, 0.6f});
    Material toon;
    toon.outlineWidth = 0.035f;
    FrameStats total;
    for (auto _ : state) {
        TakeFrameStats();
        target.Bind();
        Renderer::Clear({0.75f, 0.89f, 0.95f, 1});
        renderer.Begin(camera, Lighting{}, {1280, 720});
        renderer.Draw(floor, glm::mat4(1), Material{});
        for (int i = 0; i < 12; ++i) {
            const int row = i / 6;
            // Six heroes to a row, two rows: i = 7 gives row 1 and column 1, hence x = 1 * 2 - 5 =
            // -3 and z = 3 - 1.5 = 1.5.
            const glm::vec3 spot{static_cast<float>(i % 6) * 2 - 5, 0, static_cast<float>(row) * 3 - 1.5f};
            renderer.Draw(body, At(spot + glm::vec3(0, 0.75f, 0)), toon, {.tint = {1, 0.4f, 0.4f, 1}});
            renderer.Draw(head, At(spot + glm::vec3(0, 1.55f, 0)), toon);
            renderer.Draw(hat, At(spot + glm::vec3(0, 1.8f, 0)), toon);
            renderer.Draw(crate, At(spot + glm::vec3(1, 0.5f, 1)), toon);
            renderer.DrawBlobShadow(spot, 0.75f, 0.5f);
            renderer.DrawLine(spot, spot + glm::vec3(1.5f, 0, 0.5f), 0.2f, {1, 1, 1, 0.7f}, glm::vec3{0, 1, 0});
        }
        renderer.DrawParticles(sparks);
        renderer.End();
        // Waits until the GL has carried out the frame; otherwise the loop would time little more
        // than handing over commands.
        glFinish();
        const FrameStats frame = TakeFrameStats();
        total.drawCalls += frame.drawCalls;
        total.triangles += frame.triangles;
    }
    SetFrameCounters(state, total);
}
BENCHMARK(ArenaFrame720p)->Unit(benchmark::kMillisecond)->UseRealTime();

// A busy menu at 720p: 60 rounded panels and buttons with labels, 20 icons with radial fills.
void WidgetFrame720p(benchmark::State& state) {
    GlContext context;
    RenderTexture target(1280, 720);
    Canvas canvas;
    Font font(FindFontFile(FontFace::Display), 28, 3);
    const Texture icon(Image(64, 64, {255, 255, 255, 255}));
    FrameStats total;
    for (auto _ : state) {
        TakeFrameStats();
        target.Bind();
        Renderer::Clear({0.2f, 0.15f, 0.3f, 1});
        canvas.Begin({1280, 720});
        for (int i = 0; i < 60; ++i) {
            const int row = i / 6;
            // Ten rows of six: the last, i = 59, starts at (1060, 640) and ends at (1260, 700),
            // still inside the target.
            const Rect rect{{static_cast<float>(i % 6) * 210 + 10, static_cast<float>(row) * 70 + 10}, {200, 60}};
            // The shadow lies 5 pixels lower and is drawn first, so the panel covers all but its
            // edge.
            canvas.DrawRoundedRect({rect.position + glm::vec2(0, 5), rect.size}, 20, {0, 0, 0, 0.3f}, {.softness = 6});
            canvas.DrawRoundedRect(rect, 20, {0.3f, 0.8f, 0.5f, 1});
            canvas.DrawTextCentred(font, "PLAY 42", rect, {.outlineColour = {0, 0, 0, 1}});
        }
        // A corner radius of 28 is half the 56-pixel side, which makes each icon a circle.
        for (int i = 0; i < 20; ++i)
            canvas.DrawRadialFill(&icon, {{static_cast<float>(i) * 62 + 10, 650}, {56, 56}}, 0.6f, {1, 1, 1, 1},
                                  {.cornerRadius = 28});
        canvas.End();
        glFinish();
        const FrameStats frame = TakeFrameStats();
        total.drawCalls += frame.drawCalls;
        total.triangles += frame.triangles;
    }
    SetFrameCounters(state, total);
}
BENCHMARK(WidgetFrame720p)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
