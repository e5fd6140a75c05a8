// The red flash of a hero that a verified hit lands on, on its view in a local match.

#include "client/match/views/character_material_swapper.h"
#include "client/match/views/entity_view_updater.h"
#include "platform/engine/gpu/material.h"
#include "platform/kit/events/event_dispatcher.h"
#include "sim/state/events.h"
#include "sim/state/frame.h"
#include "tests/match/local_match_fixture.h"

#include <gtest/gtest.h>

#include <utility>

namespace match_test {
namespace {

class HitFlash : public StandingHeroTest {
protected:
    // Null when the hero has no view or the view has no swapper. Tint uses the result unchecked,
    // so a test asserts it first.
    client::CharacterMaterialSwapper* Swapper() const {
        engine::Object* view = client::EntityViewUpdater::Instance()->GetViewObject(match->Hero()->_entity._ref);
        return view != nullptr ? view->GetComponentInChildren<client::CharacterMaterialSwapper>(true) : nullptr;
    }
    // Reads the hero's own copy of the look it wears now; a copy without a tint reads as white.
    glm::vec4 Tint() const {
        client::CharacterMaterialSwapper* swapper = Swapper();
        return swapper->GetInstance(swapper->Current()).inputs.Colour(engine::inputs::DiffuseColour, glm::vec4(1));
    }
    /// Raises a hit on the local hero as the session raises a tick's events, and only that one.
    void Hit(bool verified) {
        sim::Frame& frame = *sim::Frame::Current;
        sim::FrameEvents(frame).TakeHit(verified, match->Hero()->GetRef());
        kit::EventBase* hit = frame.EventHead();
        // The newest event is at the head and its Tail leads to the older ones. Cutting the link
        // makes the walk raise this hit alone; it is restored afterwards so that the frame keeps
        // its whole list.
        kit::EventBase* older = std::exchange(hit->Tail, nullptr);
        kit::EventFilter filter;
        kit::EventDispatcher::Walk(hit, frame, filter, nullptr);
        hit->Tail = older;
    }
};

// Red stays at 1 throughout while green and blue climb from 0. Four frames of 0.05 s after the
// first they stand at 0.75, and two more frames bring them to 1.
TEST_F(HitFlash, AVerifiedHitIsFullyRedAtFirstAndFadesToWhiteByTheStunTime) {
    ASSERT_NE(Swapper(), nullptr);
    Hit(false);
    match->Frame(0.05f);
    EXPECT_EQ(Tint(), glm::vec4(1)) << "a predicted hit flashes nothing";

    Hit(true);
    match->Frame(0.05f);
    const glm::vec4 first = Tint();
    EXPECT_FLOAT_EQ(first.x, 1);
    EXPECT_FLOAT_EQ(first.y, 0);
    EXPECT_FLOAT_EQ(first.z, 0);
    for (int frame = 0; frame < 4; ++frame) match->Frame(0.05f);
    const glm::vec4 later = Tint();
    EXPECT_FLOAT_EQ(later.x, 1);
    EXPECT_NEAR(later.y, 0.75f, 1e-4f);
    EXPECT_NEAR(later.z, 0.75f, 1e-4f);
    match->Frame(0.05f);
    match->Frame(0.05f);
    EXPECT_EQ(Tint(), glm::vec4(1)) << "white again once the flash time is out";
}

} // namespace
} // namespace match_test
