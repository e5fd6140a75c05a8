/*
 * Checks the intro stages, camera maths, entity views and ability aim previews of a match in two
 * ways. Pure functions are fed small tables of inputs, with zero, NaN and out-of-range values
 * beside the ordinary ones, and need no running match. The other tests read baked content or drive
 * a local match frame by frame through key presses, then look up the live views, indicators and
 * intro to compare them with the simulation's state. ASSERT guards each pointer or size that later
 * lines depend on, since it leaves the test at once, while EXPECT lets the remaining cases report
 * too.
 */
#include "client/assets/asset_db.h"
#include "client/match/aim/ability_indicator_factory.h"
#include "client/match/aim/projectile_ability_indicator.h"
#include "client/match/cameras/camera_sweep.h"
#include "client/match/cameras/player_follow_camera.h"
#include "client/match/cameras/pregame_camera_controller.h"
#include "client/match/cameras/rotational_mixing_camera.h"
#include "client/match/cameras/set_rotation_from_screen_orientation.h"
#include "client/match/local_player_queries.h"
#include "client/match/match_overlay.h"
#include "client/match/views/character_manager.h"
#include "client/match/views/entity_bound_views.h"
#include "client/match/views/entity_view_updater.h"
#include "client/match/views/sim_behavior_state.h"
#include "client/match/views/spawn_effect.h"
#include "client/match/views/spawn_object_events.h"
#include "platform/engine/animation/animator.h"
#include "platform/engine/widgets/rect_transform.h"
#include "platform/engine/widgets/text.h"
#include "platform/engine/widgets/widget.h"
#include "platform/kit/assets/asset_registry.h"
#include "platform/kit/fp_math.h"
#include "sim/game/abilities/ability_data.h"
#include "sim/game/abilities/spawn_object.h"
#include "sim/game/characters/character_data.h"
#include "sim/state/frame.h"
#include "tests/match/local_match_fixture.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <optional>
#include <set>
#include <stdexcept>
#include <tuple>
#include <utility>

namespace {

using Stage = client::PregameCameraController::Stage;

// The lengths 2, 3, 1 and 0.5 put the stage boundaries at 2, 5, 6 and 6.5 seconds, and the second
// value returned is the time since the current stage began. So 4.2 is 2.2 into Teams, and 60 is
// 53.5 into SpawnHud, which has no end of its own here.
TEST(PregameIntro, StagesFollowTheRealTimeClock) {
    for (auto [elapsed, stage, inState] : {std::tuple{0.0f, Stage::GameMode, 0.0f},
                                           {1.9f, Stage::GameMode, 1.9f},
                                           {4.2f, Stage::Teams, 2.2f},
                                           {5.5f, Stage::SpawnLerp, 0.5f},
                                           {6.2f, Stage::Waiting, 0.2f},
                                           {6.5f, Stage::SpawnHud, 0.0f},
                                           {60.0f, Stage::SpawnHud, 53.5f}}) {
        const auto [got, time] = client::PregameCameraController::StageAt(elapsed, 2, 3, 1, 0.5f);
        EXPECT_EQ(got, stage) << elapsed;
        EXPECT_NEAR(time, inState, 1e-4) << elapsed;
    }
    // A boundary belongs to the next stage: at exactly 2 GameMode is over, Teams would both start
    // and end there, and the clock lands in SpawnLerp.
    EXPECT_EQ(client::PregameCameraController::StageAt(2, 2, 0, 1, 0.5f).first, Stage::SpawnLerp)
        << "a stage of no length is skipped";
    // NaN compares false with every boundary, so a broken clock has to resolve to the first stage
    // and not run through to the last one.
    EXPECT_EQ(client::PregameCameraController::StageAt(NAN, 2, 3, 1, 0.5f).first, Stage::GameMode);
}

// The arguments are two angles in degrees, the distance belonging to each, the distance to solve
// for, and the blend factor. With all distances at 10 the ends must give back the input angles.
TEST(RotationalMixingCamera, FieldOfViewKeepsTheFramedHeightLinear) {
    using client::RotationalMixingCamera;
    EXPECT_NEAR(RotationalMixingCamera::InterpolateFOV(30, 60, 10, 10, 10, 0), 30, 1e-3);
    EXPECT_NEAR(RotationalMixingCamera::InterpolateFOV(30, 60, 10, 10, 10, 1), 60, 1e-3);
    // Halfway the framed height is the mean of both heights at the shared distance.
    const float half = RotationalMixingCamera::InterpolateFOV(30, 60, 10, 10, 10, 0.5f);
    // 0.2618 and 0.5236 are half of 30 and half of 60 degrees in radians. Their tangents, about
    // 0.268 and 0.577, average 0.423, which gives roughly 45.8 degrees. Blending the angles
    // directly would give 45, well outside the 0.01 tolerance below.
    const float expected = 2 * std::atan((std::tan(0.2618f) + std::tan(0.5236f)) / 2) * 57.29578f;
    EXPECT_NEAR(half, expected, 1e-2);
    // At a shared distance of zero no ordinary angle can frame a height above zero, so the answer
    // is limited to the larger of the two inputs. The comparison is exact because the limit is
    // returned as it stands.
    EXPECT_EQ(RotationalMixingCamera::InterpolateFOV(30, 60, 10, 10, 0, 0.5f), 60) << "179 clamped to the wider lens";
    EXPECT_NEAR(RotationalMixingCamera::InterpolateFOV(30, 60, 10, 10, 10, 7), 60, 1e-3) << "t is clamped";
}

TEST(RotationalMixingCamera, SwingsAroundTheBlendedLookAtPoint) {
    using client::MixedCameraState;
    // Two cameras 10 m from the origin, one looking along +z, the other along +x.
    MixedCameraState a;
    a.rotation = glm::quatLookAtLH(glm::vec3(0, 0, 1), glm::vec3(0, 1, 0));
    a.position = {0, 0, -10};
    MixedCameraState b;
    b.rotation = glm::quatLookAtLH(glm::vec3(1, 0, 0), glm::vec3(0, 1, 0));
    b.position = {-10, 0, 0};
    // Halfway round, the camera should sit near (-7.07, 0, -7.07). A straight blend of the
    // positions would give (-5, 0, -5), only 7.07 m from the origin, and the view would lurch
    // inwards during the move.
    const MixedCameraState mid = client::RotationalMixingCamera::SlerpCameras(a, b, 0.5f);
    EXPECT_NEAR(glm::length(mid.position - mid.lookAt), 10, 1e-3) << "the distance is kept, not cut across the chord";
    // The two cameras mirror each other across the line x = z, so the midpoint has to lie on it.
    // This catches a swing that turns the wrong way or at an uneven rate.
    EXPECT_NEAR(mid.position.x, mid.position.z, 1e-3);
    const glm::vec3 forward = mid.rotation * glm::vec3(0, 0, 1);
    EXPECT_NEAR(glm::dot(forward, glm::normalize(mid.lookAt - mid.position)), 1, 1e-3) << "and it looks at the point";
    const MixedCameraState end = client::RotationalMixingCamera::SlerpCameras(a, b, 1);
    EXPECT_NEAR(glm::length(end.position - b.position), 0, 1e-3);
}

// With a period of 2 the alpha climbs from 0 at the start to 1 at one second and is back at 0 at
// two. Negative times, before the start, must give 0 and not a value carried on backwards from the
// curve.
TEST(SpawnEffect, PeaksHalfAPeriodInAndStaysHiddenBeforeItsStart) {
    client::SpawnEffect effect;
    effect.period = 2;
    EXPECT_EQ(effect.HowLongAfterStartingTheEffectPeaks(), 1);
    for (auto [time, alpha] : {std::pair{-0.5f, 0.0f}, {0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {2.0f, 0.0f}})
        EXPECT_NEAR(effect.AlphaAt(time), alpha, 1e-3) << time;
}

TEST(CameraSweep, FramesEveryLivingHeroWithItsMarginInFrontOfTheCamera) {
    using client::CameraSweep;
    const glm::mat4 view(1.0f); // a camera at the origin looking along +z
    // This is 90 degrees in radians, so the tangent of half the angle is 1. At distance d the
    // camera sees d up and down, and 2d to each side at the aspect of 2, which keeps the expected
    // numbers easy to work out.
    const float quarter = 1.5707963f;
    const struct {
        std::vector<glm::vec3> heroes;
        float frame, inFront, farthest;
    } cases[] = {
        {{{0, 0, 10}}, -8, -10, 10},
        {{{4, 0, 0}}, 2.5f, 0, 0},
        {{{0, 3, 2}, {-6, 0, 5}}, 3, -2, 5},
        {{{0, 0, -4}}, 6, 4, 0},
    };
    for (const auto& c : cases) {
        // For one hero the zoom is the larger of (|x| + 1) / 2 and (|y| + 2) / 1, less its depth
        // z; the group takes the largest result. In the third case (0, 3, 2) needs 5 - 2 = 3 and
        // (-6, 0, 5) needs 3.5 - 5 = -1.5, so the answer is 3. A positive result means moving
        // back, a negative one leaves room to move in.
        EXPECT_NEAR(CameraSweep::AmountToZoomToFrameAllPlayers(view, c.heroes, {1, 2}, quarter, 2), c.frame, 1e-4);
        // This ignores the margins and the angle: it is the largest -z, so heroes at depths 2 and
        // 5 give -2, and one 4 behind the camera gives 4.
        EXPECT_NEAR(CameraSweep::AmountToZoomToPutAllPlayersInFrontOfCamera(view, c.heroes), c.inFront, 1e-4);
        // The farthest depth does not go below zero, which is why the hero at z = -4 gives 0.
        EXPECT_NEAR(CameraSweep::FarthestDistanceFromCamera(view, c.heroes), c.farthest, 1e-4);
    }
    // With nobody to frame, minus infinity is the neutral start of a maximum: taking the larger of
    // it and another demand leaves that demand unchanged. A caller has to allow for it before
    // using the value as a distance.
    EXPECT_EQ(CameraSweep::AmountToZoomToFrameAllPlayers(view, {}, {1, 2}, quarter, 2),
              -std::numeric_limits<float>::infinity());
    EXPECT_EQ(CameraSweep::FarthestDistanceFromCamera(view, {}), 0);
    // Seen from a camera moved back, the same hero needs that much less zoom.
    const glm::mat4 back = glm::inverse(glm::translate(glm::mat4(1.0f), glm::vec3(0, 0, -3)));
    // The view matrix is the inverse of the camera's placement at z = -3, so the hero at 10 is
    // seen at depth 13.
    EXPECT_NEAR(CameraSweep::AmountToZoomToPutAllPlayersInFrontOfCamera(back, {{0, 0, 10}}), -13, 1e-4);
}

TEST(PlayerFollowCamera, SnapsToItsFirstFocusThenChasesANewOneFasterEachFrameUpToItsCeiling) {
    engine::World world;
    engine::Object& rig = world.CreateObject("Game camera");
    auto& camera = rig.AddComponent<client::PlayerFollowCamera>();
    // At 1/60 second a frame, an acceleration of 60 adds exactly 1 to the speed per call, so the
    // cap of 2 is reached on the second call.
    camera.accel = 60;
    camera.maxSpeed = 2;
    // The follow point is read only after the world has run a frame, and everything below depends
    // on it existing by then.
    world.RunFrame(1.0f / 60);
    engine::Object& first = world.CreateObject("First hero");
    engine::Object& second = world.CreateObject("Second hero");
    ASSERT_NE(camera.FollowObject(), nullptr);
    camera.Chase(&first, {4, 0, 0}, 0.1f);
    EXPECT_TRUE(camera.IsSnapped()) << "the first focus is taken at once";
    EXPECT_EQ(camera.FollowObject()->Position(), glm::vec3(4, 0, 0));
    camera.Chase(&first, {5, 0, 0}, 0.1f);
    EXPECT_EQ(camera.FollowObject()->Position(), glm::vec3(5, 0, 0)) << "a snapped point follows its hero";
    // A new focus ten metres away: the speed grows by accel x frame time a frame, a distance per frame.
    const struct {
        float speed;
        float x;
    } steps[] = {{1, 6}, {2, 8}, {2, 10}, {2, 12}, {2, 14}};
    // Starting from x = 5 the point moves 1, then 2 a call, through 6, 8, 10, 12 and 14. It must
    // not count as snapped on the way, although the target itself stands still at 15.
    for (const auto& step : steps) {
        camera.Chase(&second, {15, 0, 0}, 1.0f / 60);
        EXPECT_FALSE(camera.IsSnapped());
        EXPECT_FLOAT_EQ(camera.Speed(), step.speed);
        EXPECT_NEAR(camera.FollowObject()->Position().x, step.x, 1e-4);
    }
    // One metre is left and the step is 2, so adding the whole step would overshoot to 16.
    camera.Chase(&second, {15, 0, 0}, 1.0f / 60);
    EXPECT_TRUE(camera.IsSnapped()) << "closer than a step, it lands on the hero";
    EXPECT_EQ(camera.FollowObject()->Position(), glm::vec3(15, 0, 0));
}

/// The baked arena with a hero standing in a deathmatch.
class BakedAim : public match_test::StandingHeroTest {};

/// The indicator view named by the state an ability starts in.
std::string EntryView(std::int32_t abilityId) {
    // The path runs from the ability id to its data, from there by Guid to the state its behaviour
    // enters first, and by that state's id to the view name. A break anywhere along it gives an
    // empty string, so callers test for empty() and need no separate checks.
    kit::AssetRegistry* registry = kit::AssetRegistry::Active();
    const auto* ability =
        registry != nullptr ? dynamic_cast<const sim::AbilityData*>(registry->ById(abilityId)) : nullptr;
    // The Guid is optional and is dereferenced only once it is known to be set.
    const kit::Asset* entry =
        ability != nullptr && ability->behavior.Guid ? registry->ByGuid(*ability->behavior.Guid) : nullptr;
    return entry != nullptr ? client::AbilityIndicatorFactory::ViewOfState(entry->Id()) : std::string();
}

TEST_F(BakedAim, EveryAbilityStartsInAStateThatNamesItsPreview) {
    sim::Character* hero = match->Hero();
    ASSERT_NE(hero, nullptr);
    for (const auto& slot : hero->Fields.Abilities) {
        // A template id of 0 is treated as an empty slot and has nothing to look up.
        if (slot._template._id == 0) continue;
        const std::string view = EntryView(slot._template._id);
        ASSERT_FALSE(view.empty()) << slot._template._id;
        client::LocalAbilityIndicator* preview =
            client::AbilityIndicatorFactory::Create(*match->world, view, slot._template._id);
        ASSERT_NE(preview, nullptr) << slot._template._id;
        // Each preview goes through one update and one completion on a real hero, so a view that
        // can be created but not run also fails here.
        preview->UpdateIndicator(hero);
        preview->IndicatorComplete(hero, 0);
    }
}

TEST_F(BakedAim, AShotsReachComesFromItsLifetimeContainer) {
    kit::AssetRegistry* registry = kit::AssetRegistry::Active();
    ASSERT_NE(registry, nullptr);
    const auto* needle = dynamic_cast<const sim::SpawnObject*>(registry->ByGuid("effect/tarvick/drawn-needle"));
    ASSERT_NE(needle, nullptr);
    // A shot without a lifetime falls back to NoDestroy with null pointers. The type check then
    // reports it, and the assertion on destroyAfter ends the test before GetLifetimeInSeconds is
    // called on that fallback.
    const client::DestroyAfterAdapter life = client::DestroyAfterAdapter::Of(*needle).value_or(
        client::DestroyAfterAdapter{client::DestroyAfterAdapter::DestroyType::NoDestroy, nullptr, nullptr, nullptr});
    EXPECT_EQ(life.type, client::DestroyAfterAdapter::DestroyType::DestroyAfter);
    ASSERT_NE(life.destroyAfter, nullptr);
    EXPECT_NEAR(life.GetLifetimeInSeconds().AsDouble(), 1.3, 1e-4);
}

TEST_F(BakedAim, AShotStopsAtTheOuterWallsButPassesTheShooter) {
    sim::Character* hero = match->Hero();
    ASSERT_NE(hero, nullptr);
    const kit::FP far = kit::FP::FromInt(500);
    const std::uint32_t mask = client::LocalAbilityIndicator::LayerToCollisionMask(2);
    // Checked ahead of the loop so that an empty mask is reported as such and not as a missing
    // wall.
    ASSERT_NE(mask, 0u);
    // One cast along each axis direction from where the hero stands, so a gap in a single side of
    // the arena shows up with its direction in the message.
    for (auto [x, y] : {std::pair{0, 1}, {1, 0}, {0, -1}, {-1, 0}}) {
        const kit::FPVector2 direction{kit::FP::FromInt(x), kit::FP::FromInt(y)};
        const auto hit = client::ProjectileAbilityIndicator::NearestHit(hero, hero->Transform2D.Position, direction,
                                                                        kit::FP::FromDouble(0.5), far, mask);
        ASSERT_TRUE(hit.has_value()) << x << "," << y << ": the arena is walled";
        // The fallbacks here and below are picked to fail: zero is not greater than 0.5, and far
        // is not less than far. An absent hit therefore cannot pass either comparison.
        EXPECT_GT(hit.value_or(kit::FP::Zero), kit::FP::FromDouble(0.5))
            << "the shooter's own body does not stop the preview";
        EXPECT_LT(hit.value_or(far), far);
    }
}

} // namespace

namespace {

TEST(EntityBoundViews, ScalesFollowLifetimeAndDamage) {
    client::ScaleToLifetimeRemaining lifetime;
    lifetime.minimumScale = 0.1f;
    // The scale runs from minimumScale at 0 to full size at 1. Values below 0 and NaN settle on
    // the minimum, so a view never gets a negative or undefined scale from them.
    EXPECT_NEAR(lifetime.ScaleAt(0).x, 0.1f, 1e-6) << "the minimum exactly when the lifetime runs out";
    EXPECT_NEAR(lifetime.ScaleAt(1).x, 1, 1e-6);
    EXPECT_NEAR(lifetime.ScaleAt(-3).x, 0.1f, 1e-6);
    EXPECT_NEAR(lifetime.ScaleAt(NAN).x, 0.1f, 1e-6);
    client::ScaleToDamage damage;
    EXPECT_NEAR(damage.FactorAt(1), damage.minimum, 1e-6) << "the base damage gives the minimum";
    // The factor grows by multiplier for each whole step of the damage ratio above 1, so a ratio
    // of 3 adds it twice.
    EXPECT_NEAR(damage.FactorAt(3), damage.minimum + 2 * damage.multiplier, 1e-6);
}

TEST(ScreenOrientation, APhoneFollowsHowItIsHeld) {
    using Rig = client::SetRotationFromScreenOrientation;
    using client::ScreenOrientation;
    // Both portrait ways of holding the phone scale the size by the long side over the short one,
    // 11 * 1280 / 720 or about 19.56, while landscape keeps 11. The orientation decides this and
    // not the screen's shape: Unknown on a tall screen gets the yaw of LandscapeRight and stays at
    // 11. A 0 by 0 screen has no ratio to divide by, so the size is left alone.
    const glm::ivec2 tall(720, 1280), wide(1280, 720);
    for (auto [orientation, screen, yaw, size] :
         {std::tuple{ScreenOrientation::Portrait, tall, 180.0f, 11.0f * 1280 / 720},
          {ScreenOrientation::PortraitUpsideDown, tall, 0.0f, 11.0f * 1280 / 720},
          {ScreenOrientation::LandscapeLeft, wide, 270.0f, 11.0f},
          {ScreenOrientation::LandscapeRight, wide, 90.0f, 11.0f},
          {ScreenOrientation::Unknown, tall, 90.0f, 11.0f},
          {ScreenOrientation::Portrait, glm::ivec2(0, 0), 180.0f, 11.0f}}) {
        const auto [gotYaw, gotSize] = Rig::MobileRotationAndSize(orientation, screen, 11);
        EXPECT_EQ(gotYaw, yaw) << static_cast<int>(orientation);
        EXPECT_NEAR(gotSize, size, 1e-4) << static_cast<int>(orientation);
    }
}

TEST(ScreenOrientation, ADesktopWindowTallerThanWideTurnsAndWidens) {
    using Rig = client::SetRotationFromScreenOrientation;
    // On a desktop the window's shape alone decides. A square one counts as tall and turns to yaw
    // 0, but its ratio of 1 leaves the size at 11. A 0 by 0 window has equal sides too, yet keeps
    // the wide yaw of 90.
    for (auto [screen, yaw, size] : {std::tuple{glm::ivec2(1280, 720), 90.0f, 11.0f},
                                     {glm::ivec2(720, 1280), 0.0f, 11.0f * 1280 / 720},
                                     {glm::ivec2(800, 800), 0.0f, 11.0f},
                                     {glm::ivec2(0, 0), 90.0f, 11.0f}}) {
        const auto [gotYaw, gotSize] = Rig::DesktopRotationAndSize(screen, 11);
        EXPECT_EQ(gotYaw, yaw) << screen.x << "x" << screen.y;
        EXPECT_NEAR(gotSize, size, 1e-4) << screen.x << "x" << screen.y;
    }
}

TEST_F(BakedAim, BehavioursFindTheHeroThatCarriesThem) {
    client::SimBehaviorState* parents = client::SimBehaviorState::Instance();
    ASSERT_NE(parents, nullptr);
    sim::Character* hero = match->Hero();
    ASSERT_NE(hero, nullptr);
    // Counted because the loop may skip every slot, in which case its expectations would pass
    // without having checked anything.
    int found = 0;
    for (const sim::Behavior& slot : hero->Fields.Effects) {
        // A slot may be inactive or refer to an entity that is gone from the current frame;
        // neither has a parent worth asking for.
        if (!slot.active || sim::Frame::Current->GetEntity(slot.state) == nullptr) continue;
        EXPECT_EQ(parents->Parent(slot.state), hero->_entity._ref);
        ++found;
    }
    EXPECT_GT(found, 0) << "the hero carries its health at least";
    EXPECT_EQ(parents->Parent(hero->_entity._ref), sim::EntityRef{}) << "a hero is nobody's behaviour";
}

} // namespace

namespace {

TEST(ReviveProgress, FillsWithTheTimeOnThePoint) {
    // The fill is time over time needed, held between 0 and 1: 1.25 of 2.5 is half, and 4 of 2.5
    // would be 1.6 but stops at 1. A needed time of zero and a NaN both give an empty bar.
    for (auto [activated, needed, fill] :
         {std::tuple{0.0f, 2.5f, 0.0f}, {1.25f, 2.5f, 0.5f}, {4.0f, 2.5f, 1.0f}, {1.0f, 0.0f, 0.0f}, {NAN, 2.5f, 0.0f}})
        EXPECT_NEAR(client::MatchOverlay::ReviveProgress(activated, needed), fill, 1e-5) << activated << "/" << needed;
}

} // namespace

namespace {

TEST(BakedViews, EveryAbilityOfEveryHeroHasItsEffectImpactAndAimViews) {
    auto arena = client::PracticeArena::FromBakedContent(SKIRLANE_BAKED_CONTENT);
    // Missing content throws with the path in its message, since nothing after this can run
    // without the arena.
    if (!arena) throw std::runtime_error("no baked content at " SKIRLANE_BAKED_CONTENT);
    const std::filesystem::path folder = SKIRLANE_BAKED_CONTENT;
    int abilities = 0;
    for (const auto& hero : arena->heroes) {
        ASSERT_TRUE(hero.link.Guid.has_value()) << hero.name;
        const auto* data = arena->registry->FindByGuid<sim::CharacterData>(hero.link.Guid.value_or(""));
        ASSERT_NE(data, nullptr) << hero.name;
        for (const auto& link : data->initialAbilities) {
            const kit::Asset* ability = link.Guid ? arena->registry->ByGuid(*link.Guid) : nullptr;
            ASSERT_NE(ability, nullptr) << hero.name;
            // EntryView asks the active registry and not arena->registry, so the ability's id has
            // to resolve to the same asset in both.
            const std::string aim = EntryView(ability->Id());
            ASSERT_FALSE(aim.empty()) << ability->Guid() << " has no aim view";
            // The three files share a stem: a view named x_aim.json implies x.json and
            // x_impact.json next to it. Renaming one of them breaks the link that this test relies
            // on.
            const std::string effect = aim.substr(0, aim.size() - std::string("_aim.json").size());
            EXPECT_TRUE(std::filesystem::exists(folder / (effect + ".json"))) << effect;
            EXPECT_TRUE(std::filesystem::exists(folder / (effect + "_impact.json"))) << effect;
            ++abilities;
        }
    }
    // The total guards against lists that load empty, which would skip the inner loop unnoticed.
    // An ability is counted once for every hero that lists it, so a change to the heroes' initial
    // abilities means updating this number.
    EXPECT_EQ(abilities, 32);
}

} // namespace

namespace {

TEST_F(BakedAim, AShotThatEndsLeavesItsImpactAndThePreviewFollowsTheAbility) {
    auto* events = match->world->FindFirst<client::SpawnObjectEvents>();
    ASSERT_NE(events, nullptr);
    // Views may already have been spawned by now, so the test compares against this count and not
    // against zero.
    const int before = events->ViewsSpawned();
    // The key stays down while the frames run, because the preview belongs to the drawing state
    // and ends with the release.
    match->Key(engine::Key::W, true);
    match->Frames(6);
    const client::CharacterManager* view =
        client::LocalPlayerQueries::LocalPlayerViewObject() != nullptr
            ? client::LocalPlayerQueries::LocalPlayerViewObject()->GetComponent<client::CharacterManager>()
            : nullptr;
    ASSERT_NE(view, nullptr);
    const auto* preview = dynamic_cast<client::ProjectileAbilityIndicator*>(view->Indicator());
    ASSERT_NE(preview, nullptr) << "the needle is previewed as a shot while it is drawn";
    sim::Character* hero = match->Hero();
    ASSERT_NE(hero, nullptr);
    // Holding W raises the ability at index 1, so the indicator's state must be that slot's
    // current graph state.
    EXPECT_EQ(preview->State(), hero->Fields.Abilities[1]._graphState._id) << "the preview is the drawing state's";
    match->Key(engine::Key::W, false);
    bool previewEnded = false;
    // Two things have to happen, in either order: the preview goes away and an impact view
    // appears. The loop stops once both have been seen, or after 240 frames so that a failure
    // cannot hang the test.
    for (int frame = 0; frame < 240 && (events->ViewsSpawned() == before || !previewEnded); ++frame) {
        match->Frame();
        // Once true it stays true, so a preview shown again later does not undo it. The indicator
        // is fetched anew each frame because the earlier preview pointer may no longer be valid
        // after the release.
        previewEnded = previewEnded || view->Indicator() == nullptr;
    }
    EXPECT_TRUE(previewEnded) << "the state after the release names no preview";
    EXPECT_GT(events->ViewsSpawned(), before) << "the needle's impact was shown where it ended";
}

} // namespace

namespace {

TEST(PregameIntro, TheTeamHeadersNameTheModesOwnTeamsOverTheirCards) {
    client::LocalMatchOptions options;
    options.mode = "team-deathmatch";
    options.hero = "tarvick";
    options.bots = 3;
    match_test::LocalMatch match(options);
    ASSERT_TRUE(match.UntilHeroStands());
    const client::PregameCameraController* intro = client::PregameCameraController::Running(*match.world);
    ASSERT_NE(intro, nullptr);
    EXPECT_EQ(intro->LeftTeamText(), "Team Ember");
    EXPECT_EQ(intro->RightTeamText(), "Team Tide");
    ASSERT_FALSE(intro->Cards().empty());
    for (const client::PregameCameraController::Card& card : intro->Cards())
        EXPECT_LT(glm::distance(card.colour, card.left ? intro->LeftTeamColour() : intro->RightTeamColour()), 0.01f)
            << card.playerName;
    // Cards and their scene objects are matched by index below, so equal sizes are needed before
    // the loop may index both lists.
    ASSERT_EQ(intro->CardObjects().size(), intro->Cards().size()) << "every player has a card in the scene";
    for (std::size_t i = 0; i < intro->Cards().size(); ++i) {
        const engine::Object* card = intro->CardObjects()[i].Get();
        ASSERT_NE(card, nullptr);
        const auto* name = card->GetComponentInChildren<engine::Text>(true);
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(name->text, intro->Cards()[i].playerName);
        // The left flag picks the column in the scene just as it picked the colour above, which
        // ties the data, the tint and the placement of a card together.
        EXPECT_EQ(card->Parent(), (intro->Cards()[i].left ? intro->leftTeamCards : intro->rightTeamCards).Get());
    }
}

// The scenarios share one mode class: each intro still names its own scenario, in the words of its row in the
// list, and heads the player's column as the player's side.
TEST(PregameIntro, EachScenarioIsIntroducedByItsOwnName) {
    const std::pair<const char*, const char*> scenarios[] = {{"clear-the-yard", "Clear the Yard"},
                                                             {"hold-the-lamp", "Hold the Lamp"},
                                                             {"topple-the-captain", "Topple the Captain"}};
    for (const auto& [mode, title] : scenarios) {
        client::LocalMatchOptions options;
        options.mode = mode;
        options.hero = "tarvick";
        // Built inside the loop, so each match is torn down before the next scenario starts.
        match_test::LocalMatch match(options);
        ASSERT_TRUE(match.UntilHeroStands()) << mode;
        const client::PregameCameraController* intro = client::PregameCameraController::Running(*match.world);
        ASSERT_NE(intro, nullptr) << mode;
        // The title may still be empty when the hero first stands, so frames are run until it is
        // filled in. If that takes more than 600, the comparison below fails against an empty
        // title.
        for (int frame = 0; frame < 600 && intro->Title().empty(); ++frame) match.Frame();
        EXPECT_EQ(intro->Title(), title);
        EXPECT_FALSE(intro->Description().empty()) << mode;
        EXPECT_EQ(intro->LeftTeamText(), "Your side") << mode;
    }
}

TEST(PregameIntro, ShowsEachStagesPartOnlyInItsStage) {
    client::LocalMatchOptions options;
    options.hero = "tarvick";
    options.bots = 1;
    match_test::LocalMatch match(options);
    const client::PregameCameraController* intro = nullptr;
    std::set<std::string> titleStates;
    std::set<std::string> bannerStates;
    // The match is watched from its first frame, with no wait for the hero, as waiting could miss
    // the early stages. The intro has to reach Start within these 600 frames.
    for (int frame = 0; frame < 600; ++frame) {
        match.Frame();
        intro = client::PregameCameraController::Running(*match.world);
        // This relies on the order of the Stage enum: Start must come after every stage whose
        // parts are checked below.
        if (intro == nullptr || intro->CurrentStage() >= Stage::Start) break;
        const Stage stage = intro->CurrentStage();
        if (stage == Stage::Setup || stage == Stage::SpawnHud) continue;
        EXPECT_EQ(intro->gameModeObj.Get()->ActiveSelf(), stage == Stage::GameMode) << static_cast<int>(stage);
        EXPECT_EQ(intro->teamsObj.Get()->ActiveSelf(), stage == Stage::Teams) << static_cast<int>(stage);
        EXPECT_EQ(intro->battleTextObj.Get()->ActiveSelf(), stage == Stage::SpawnLerp) << static_cast<int>(stage);
        if (stage == Stage::Teams)
            EXPECT_EQ(client::LocalPlayerQueries::GetFocusedMind(), nullptr) << "the intro is live";
        const auto state = [](const engine::Handle<engine::Animator>& anim) { return anim.Get()->CurrentState().name; };
        // Animator state names are gathered over all frames into sets. That shows each state was
        // reached and no other was, but not the order they came in.
        if (stage == Stage::GameMode) titleStates.insert(state(intro->gameModeAnim));
        if (stage == Stage::SpawnLerp) bannerStates.insert(state(intro->battleTextAnim));
        // The window leaves out the start and end of the stage, when the title may still be moving
        // or fading, and checks it only at rest.
        if (stage == Stage::GameMode && intro->TimeInState() > 0.7f && intro->TimeInState() < 1.5f) {
            const engine::Object& title = intro->gameModeTitleText.Get()->GetObject();
            EXPECT_NEAR(title.GetComponent<engine::RectTransform>()->offset.y, 0, 1e-3) << "the title has landed";
            EXPECT_NEAR(title.GetComponent<engine::WidgetGroup>()->alpha, 1, 1e-3);
        }
    }
    EXPECT_EQ(titleStates, (std::set<std::string>{"Drop", "Hold", "Leave"})) << "the title drops in, holds and leaves";
    EXPECT_EQ(bannerStates, (std::set<std::string>{"Slam", "Hold", "Leave"})) << "the battle banner plays whole";
    // The loop also ends when no intro is running, which leaves this pointer null, so it is
    // checked before the stage is read.
    ASSERT_NE(intro, nullptr);
    EXPECT_EQ(intro->CurrentStage(), Stage::Start) << "the intro runs to its end";
    EXPECT_FALSE(intro->teamsObj.Get()->ActiveSelf());
    match.Frames(60);
    EXPECT_EQ(client::LocalPlayerQueries::GetFocusedMind(), client::LocalPlayerQueries::LocalMind())
        << "the game camera follows the local hero once the intro is over";
}

} // namespace

namespace {

TEST_F(BakedAim, ABranchedShotsPreviewKeepsTheShotOfTheStateItStartedIn) {
    sim::Character* hero = match->Hero();
    engine::Object* view = client::EntityViewUpdater::Instance()->GetViewObject(hero->_entity._ref);
    ASSERT_NE(view, nullptr);
    auto* owner = view->GetComponent<client::CharacterManager>();
    ASSERT_NE(owner, nullptr);
    // Two shots of the content that fly different distances.
    std::vector<const sim::SpawnObject*> shots;
    // A shot qualifies if it moves, has a lifetime, and is either the first found or differs in
    // speed from that first one. The emptiness test has to precede front(). Later entries may
    // share a speed with each other, but only the first two are used.
    for (const sim::SpawnObject* spawn : client::AssetDB::Content()->AllOf<sim::SpawnObject>())
        if (spawn->speed > kit::FP::Zero && client::DestroyAfterAdapter::Of(*spawn) &&
            (shots.empty() || spawn->speed != shots.front()->speed))
            shots.push_back(spawn);
    ASSERT_GE(shots.size(), 2u);
    // Reach is the forward spawn offset plus lifetime times speed: an offset of 1, a lifetime of
    // 1.3 and a speed of 10 would give 14. The lifetime is dereferenced unchecked because the
    // filter above admitted only shots that have one.
    const auto reach = [](const sim::SpawnObject& shot) {
        return shot.spawnTransform.distanceForward +
               client::DestroyAfterAdapter::Of(shot)->GetLifetimeInSeconds() * shot.speed;
    };
    // Equal reaches would let the range checks below pass with the wrong shot chosen, and
    // different speeds alone do not rule that out.
    ASSERT_NE(reach(*shots[0]), reach(*shots[1]));
    constexpr std::int32_t first = 11;
    constexpr std::int32_t second = 12;
    // Left out of the states table on purpose, to exercise the case where the starting state has
    // no shot.
    constexpr std::int32_t unmappedState = 13;
    const auto preview = [&](std::int32_t state) -> client::TransitionProjectileAbilityIndicator& {
        auto& made =
            match->world->CreateObject("Branched preview").AddComponent<client::TransitionProjectileAbilityIndicator>();
        // The table is filled before InitializeIndicator, which picks the shot by looking for the
        // starting state in it.
        for (const auto [id, shot] : {std::pair{first, shots[0]}, {second, shots[1]}})
            made.states.push_back({id, shot, client::DestroyAfterAdapter::Of(*shot)});
        made.InitializeIndicator(hero, *owner, state);
        return made;
    };
    // Each state takes a turn as the starting one, so a preview that simply used the first or last
    // entry of the table would fail in one of the two rounds.
    for (const auto [state, shot] : {std::pair{first, shots[0]}, {second, shots[1]}}) {
        auto& branched = preview(state);
        EXPECT_EQ(branched.GetSpawnObject(), shot) << state;
        EXPECT_EQ(branched.Range(hero), reach(*shot)) << "the reach is that of the state's own shot";
        // The transition is accepted, meaning the same preview goes on into the other state, even
        // though that state has a different shot in the table.
        EXPECT_TRUE(branched.TransitionTo(hero, state == first ? second : first));
        EXPECT_EQ(branched.GetSpawnObject(), shot) << "a later state sharing the preview keeps the first choice";
        branched.IndicatorComplete(hero, 0);
    }
    auto& unmapped = preview(unmappedState);
    EXPECT_EQ(unmapped.GetSpawnObject(), nullptr) << "no state of its own: no shot is guessed";
    // With no shot there is no lifetime or speed to work from, so the range falls back to the
    // preview's fixedReach.
    EXPECT_EQ(unmapped.Range(hero), unmapped.fixedReach);
    unmapped.IndicatorComplete(hero, 0);
}

} // namespace
