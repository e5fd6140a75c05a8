/*
 * Checks how the mixing camera turns its two weights into one camera position, and how it answers
 * for a child or index that has no weight. The weights are set and the state is updated by direct
 * calls, with no frame run, so each result comes from the values just written.
 */
#include "client/match/cameras/rotational_mixing_camera.h"
#include "platform/engine/platform/logger.h"
#include "platform/engine/scene_drawing/virtual_camera.h"
#include "platform/engine/world.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>

namespace {

/// A mixer over three child cameras standing at x = 1, 2 and 3, each looking at the origin.
struct Mixer {
    engine::World world;
    client::RotationalMixingCamera* mixer = nullptr;
    engine::VirtualCamera* children[3]{};

    Mixer() {
        engine::Object& root = world.CreateObject("Match Camera");
        engine::Object& target = world.CreateObject("Target");
        for (int i = 0; i < 3; ++i) {
            engine::Object& child = world.CreateObject("Child " + std::to_string(i), &root);
            // Child i stands at x = i + 1, so the x of the mixed position tells which child was
            // taken: 1 is the first, 2 the second.
            child.SetPosition({static_cast<float>(i + 1), 0, 0});
            children[i] = &child.AddComponent<engine::VirtualCamera>();
            children[i]->lookAt = &target;
        }
        mixer = &root.AddComponent<client::RotationalMixingCamera>();
    }
};

TEST(RotationalMixingCamera, OnlyTheFirstTwoChildrenAreWeightedAndExactWeightsCutToOneChild) {
    // With both weights at zero the first child is used. A weight of 3 still gives x = 1 and not
    // 3, so a lone weight selects its child and does not scale the position.
    for (const auto& [w0, w1, expectedX] :
         {std::tuple{1.0f, 0.0f, 1.0f}, {0.0f, 1.0f, 2.0f}, {0.0f, 0.0f, 1.0f}, {3.0f, 0.0f, 1.0f}}) {
        Mixer m;
        m.mixer->m_Weight0 = w0;
        m.mixer->m_Weight1 = w1;
        m.mixer->InternalUpdateCameraState();
        EXPECT_NEAR(m.mixer->State().position.x, expectedX, 1e-4) << w0 << ", " << w1;
    }

    Mixer m;
    EXPECT_EQ(m.mixer->ChildCameras().size(), 3u) << "a third child is listed";
    std::size_t errors = 0;
    auto subscription = engine::Logger::MessageLogged().Subscribe([&](const engine::LogMessage& message) {
        if (message.level == kit::LogLevel::Error) ++errors;
    });
    // The next four calls name the unweighted third child or index 5 and must log three errors
    // together, so the count catches a call that starts or stops logging.
    EXPECT_EQ(m.mixer->GetWeight(m.children[2]), 0) << "but has no weight";
    m.mixer->SetWeight(m.children[2], 1);
    EXPECT_FALSE(m.mixer->IsLiveChild(m.children[2]));
    EXPECT_EQ(m.mixer->GetWeight(5), 0);
    EXPECT_EQ(errors, 3u) << "each stray camera or index is logged";
    m.mixer->SetWeight(m.children[1], 0.25f);
    EXPECT_FLOAT_EQ(m.mixer->m_Weight1, 0.25f) << "the second child's weight is set through its camera";
    EXPECT_TRUE(m.mixer->IsLiveChild(m.children[1]));
    // Half of the 0.0001 limit, but not zero: a plain comparison with zero would call this child
    // live and fail here.
    m.mixer->SetWeight(m.children[1], 0.00005f);
    EXPECT_FALSE(m.mixer->IsLiveChild(m.children[1])) << "a weight of 0.0001 or less is not live";
}

} // namespace
