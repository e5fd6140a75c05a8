/*
 * Steers bot heroes. On its turn in a cycle of updateEveryNFrames frames, a mind picks a target, a
 * waypoint, a resurrection point and a bomb, then turns them into pressed inputs and a movement
 * vector, which GetInput hands out until the next turn. Update passes one Context through these
 * steps in a fixed order, with movement last because it heads for the goals chosen before it.
 * Random draws come from generators shared through the frame, so adding, dropping or reordering a
 * draw changes what later draws give.
 */
#include "sim/game/minds/training_ai_mind.h"

#include "platform/kit/fp_math.h"
#include "platform/kit/log.h"
#include "sim/game/characters/character.h"
#include "sim/game/rules/bomb_access.h"
#include "sim/game/rules/bomb_defusal.h"
#include "sim/game/rules/game_rules_data.h"
#include "sim/game/rules/last_man_standing.h"
#include "sim/game/rules/world_services.h"
#include "sim/game/world/linked_asset.h"
#include "sim/game/world/match_frame.h"
#include "sim/game/world/visibility.h"
#include "sim/state/entity_behaviors.h"
#include "sim/state/extra_constants.h"
#include "sim/state/frame.h"

#include <boost/container/small_vector.hpp>

#include <array>

namespace sim {

/// What one update of one bot works on.
struct TrainingAIMind::Context {
    Frame& f;
    Mind* mind;
    // Refers into the mind's own state, so what a step writes here lasts until the next update.
    MindState_TrainingAIMind& s;
    sim::Character* me;
    // The time one update stands for: the frame time multiplied by updateEveryNFrames. Countdowns
    // subtract this because the bot skips the frames in between.
    kit::FP step;
};

namespace {

// Draws advance the generator in the frame's global state, so a frame must be current.
Rand& R() {
    return Frame::Current->Global()->Rand;
}

// A null entity and one without a transform both give the default vector, so callers that must
// tell them from a real position check the entity first.
kit::FPVector2 PositionOf(Entity* entity) {
    const kit::Transform2D* transform = entity != nullptr ? Entity::GetTransform2D(entity) : nullptr;
    return transform != nullptr ? transform->Position : kit::FPVector2{};
}

kit::FP Distance(kit::FPVector2 a, kit::FPVector2 b) {
    return kit::FPMath::Distance(a, b);
}

/// The kind of an input slot's template, told apart by the constants' input assets.
enum class InputKind { None, Ability, Plant, Defuse };

InputKind KindOf(const Character_Input& input) {
    const ExtraConstants* constants = MatchConstants();
    if (constants == nullptr || input._template._id == 0 || kit::AssetRegistry::Active() == nullptr)
        return InputKind::None;
    // GUIDs are unique in the registry, so comparing the slot's GUID with a link's is finding the link's asset.
    const kit::Asset* slot = kit::AssetRegistry::Active()->ById(input._template._id);
    if (slot == nullptr) return InputKind::None;
    // A link without a GUID matches no slot.
    auto is = [&](const CharacterInputLink& link) { return link.Guid && *link.Guid == slot->Guid(); };
    if (is(constants->abilityInput)) return InputKind::Ability;
    if (is(constants->bombPlantInput)) return InputKind::Plant;
    if (is(constants->bombDefuseInput)) return InputKind::Defuse;
    return InputKind::None;
}

/// A vector clamped to a length; vectors of length 1/100 or less stay as they are.
kit::FPVector2 ClampTo(kit::FPVector2 v, kit::FP length) {
    // With a length of 2, a vector of length 5 comes out at 2 and one of length 1.5 keeps its 1.5.
    // The early return keeps tiny vectors, whose direction is mostly rounding, away from
    // Normalize.
    const kit::FP magnitude = kit::FPMath::Magnitude(v);
    if (!(magnitude > kit::FP::FromRaw(655))) return v;
    return kit::FPMath::Normalize(v) * kit::FPMath::Min(length, magnitude);
}

} // namespace

InputStruct TrainingAIMind::GetInput(MindState state) const {
    // Withholds the stored input while the countdown runs, so a new bot stands idle at first
    // although its mind already updates.
    if (state.TrainingAIMind.InputCooldown > kit::FP::Zero) return {};
    return state.TrainingAIMind.Input;
}

void TrainingAIMind::InitCharacter(sim::Character* character, MindState& state) const {
    auto& s = state.TrainingAIMind;
    s.Input = InputStruct{};
    s.Target = Object::none;
    s.Character = character->GetRef();
    s.CastCooldown = kit::FP::Zero;
    s.TargetingCooldown = kit::FP::Zero;
    s.ResurrectionPointTargetingCooldown = kit::FP::Zero;
    // No waypoint yet: an index below zero makes PickWaypointIdx start from the closest one.
    s.WaypointIdx = -1;
    s.InputCooldown = R().LowFidelityBetween(minInitialInputDelay, maxInitialInputDelay);
    // Targeting waits for the input delay plus a delay of its own. With 0.5 drawn for the first
    // and 0.3 for the second, the bot acts after 0.5 and picks targets after 0.8.
    s.TargetingCooldown = s.InputCooldown + R().LowFidelityBetween(minInitialTargetingDelay, maxInitialTargetingDelay);
}

void TrainingAIMind::InitializeLoadout(Mind* mind) const {
    InitializeBotLoadout(mind);
}

void TrainingAIMind::RedistributeUpdatesAmongFrames() {
    // Every tick, so the list stays on the stack: there are never more minds than the kind holds.
    std::array<Mind*, Mind::MAX_COUNT> minds{};
    int count = 0;
    auto all = Frame::Current->GetAllMinds();
    while (all.Next())
        if (MindOps::TemplateIs<TrainingAIMind>(all.Current) && count < Mind::MAX_COUNT) minds[count++] = all.Current;
    // Deals the bots out in consecutive runs, the first r of them one longer. With 7 bots and
    // updateEveryNFrames at 3, q is 2 and r is 1, so the frames of a cycle get 3, 2 and 2 bots.
    // This evens out the work per frame. updateEveryNFrames must not be zero.
    const int q = count / updateEveryNFrames;
    const int r = count % updateEveryNFrames;
    int k = 0;
    for (int bucket = 0; bucket < updateEveryNFrames && k < count; ++bucket)
        for (int n = 0; n < q + (bucket < r ? 1 : 0) && k < count; ++n)
            minds[static_cast<std::size_t>(k++)]->Fields.State.TrainingAIMind.WhichFramesToUpdateOn = bucket;
}

// Looks the circle up on each call instead of caching it, and only while a LastManStanding match
// runs. If several objects carry the radius state, the last one in the iteration is returned.
EntityRef TrainingAIMind::DeathCircle() {
    Frame* f = Frame::Current;
    if (f == nullptr || dynamic_cast<LastManStanding*>(GameRulesData::Running()) == nullptr) return EntityRef::None;
    EntityRef found = EntityRef::None;
    auto objects = f->GetAllActiveObjects();
    while (objects.Next())
        if (Entity::FindState<Behavior_ChangeRadius>(&objects.Current->_entity) != nullptr)
            found = objects.Current->_entity._ref;
    return found;
}

// Stores nothing. It logs when the count of objects with the radius state isn't one, or when the
// caller says a circle was known before; the reference itself comes from DeathCircle.
void TrainingAIMind::UpdateDeathCircleEntityRef(bool hadOneBefore) {
    if (hadOneBefore) kit::Log::Warn("deathCircleEntityRef already has a value.");
    bool found = false;
    auto objects = Frame::Current->GetAllActiveObjects();
    while (objects.Next()) {
        if (Entity::FindState<Behavior_ChangeRadius>(&objects.Current->_entity) == nullptr) continue;
        if (found) kit::Log::Error(kit::Format("Multiple objects have a {0} component.", "ChangeRadius"));
        found = true;
    }
    if (!found) kit::Log::Warn("No death circle found");
}

// Without a circle, or with a body that isn't round, every position counts as safe, so targets and
// waypoints go unrestricted in other modes.
bool TrainingAIMind::SafeFromDeathCircle(kit::FPVector2 position) {
    Entity* circle = Frame::Current != nullptr ? Frame::Current->GetEntity(DeathCircle()) : nullptr;
    if (circle == nullptr) return true;
    const kit::PhysicsBody2D* body = Entity::GetDynamicBody(circle);
    if (body == nullptr || body->Shape != kit::ShapeType::Circle) {
        kit::Log::Error(kit::Format("{0} is not a {1}", "deathCircle", "Circle"));
        return true;
    }
    const kit::FPVector2 d = position - PositionOf(circle);
    // Comparing squares spares a square root. A position exactly on the rim counts as outside.
    return kit::FPVector2::Dot(d, d) < body->Radius * body->Radius;
}

// A two-state switch with one draw per call: a pressed input stays down until the stop event
// happens, an idle one goes down when the start event does. With a stop probability of 0.1, a
// press lasts about 10 updates on average.
bool TrainingAIMind::RandomStartOrStop(bool pressed, kit::FP start, kit::FP stop) {
    if (pressed) return !R().EventHappens(stop);
    return R().EventHappens(start);
}

void TrainingAIMind::Update(Mind* mind) const {
    Frame& f = *Frame::Current;
    auto& s = mind->Fields.State.TrainingAIMind;
    sim::Character* me = f.GetCharacter(s.Character);
    // When the reference finds no character, the pressed inputs are released and nothing else
    // changes, so the cooldowns stand still too.
    if (me == nullptr) {
        for (auto& pressed : s.Input.isPressed) pressed = false;
        return;
    }
    // Runs on every frame, ahead of the turn check, so an ability pressed on the bot's turn is
    // released on the next frame instead of being held for a whole cycle. Plant and defuse presses
    // are left alone here and do last until the next turn.
    for (int i = 0; i < CharacterFields::inputsSize; ++i)
        if (KindOf(me->Fields.inputs[i]) == InputKind::Ability) s.Input.isPressed[i] = false;
    // With updateEveryNFrames at 4 and WhichFramesToUpdateOn at 1, the bot gets past this line on
    // frames 1, 5, 9 and so on.
    if (f.Number % updateEveryNFrames != s.WhichFramesToUpdateOn) return;
    Context c{f, mind, s, me, f.DeltaTime() * kit::FP(updateEveryNFrames)};
    // One position goes in per update, not per frame, which is why Stuck hands the step to
    // AverageSpeed.
    s.TargetGiveUpState.Enqueue(me->Transform2D.Position);
    s.InputCooldown = kit::FPMath::Max(s.InputCooldown - c.step, kit::FP::Zero);
    s.ResurrectionPointTargetingCooldown =
        kit::FPMath::Max(s.ResurrectionPointTargetingCooldown - c.step, kit::FP::Zero);
    // Plant and defuse presses are settled first because UpdateAbilities, called from the
    // targeting step, casts nothing while one of them is held.
    UpdateNonAbilityInputs(c);
    UpdateTargetingState(c);
    UpdateWaypointState(c);
    UpdateResurrectionPointTarget(c);
    UpdateBombTarget(c);
    UpdateMovement(c);
    const kit::FPVector2 movement = s.Input.UnnormalizedMovement_WorldCoordinates;
    // Abilities are aimed along the movement, not at the target. When the bot hardly moves, the
    // hero's facing takes over, so the direction isn't close to zero.
    s.Input.UnnormalizedCastDirection_WorldCoordinates =
        kit::FPMath::Magnitude(movement) > kit::FP::FromRaw(655) ? movement : me->Transform2D.Forward();
    s.Input.Rotation_RadiansFromY = kit::FPMath::SignedAngle(kit::FPVector2::Up, movement);
}

void TrainingAIMind::UpdateNonAbilityInputs(Context& c) const {
    const auto& p = autoGeneratedByClient;
    for (int i = 0; i < CharacterFields::inputsSize; ++i) {
        const Character_Input& input = c.me->Fields.inputs[i];
        bool& pressed = c.s.Input.isPressed[i];
        if (!input.active) {
            // Released at once, so that an old press doesn't spring back when the slot turns
            // active again.
            pressed = false;
            continue;
        }
        const InputKind kind = KindOf(input);
        // Ability slots fall through both branches without a random draw; UpdateAbilities decides
        // on them.
        if (kind == InputKind::Plant)
            pressed = RandomStartOrStop(pressed, p.bombPlantingStartProbabilityPerFrame,
                                        p.bombPlantingStopProbabilityPerFrame);
        else if (kind == InputKind::Defuse)
            pressed = RandomStartOrStop(pressed, p.bombDefusingStartProbabilityPerFrame,
                                        p.bombDefusingStopProbabilityPerFrame);
    }
}

void TrainingAIMind::UpdateTargetingState(Context& c) const {
    // Shrinks before the pick, since PickTarget returns no target while this countdown is above
    // zero.
    c.s.TargetingCooldown = kit::FPMath::Max(c.s.TargetingCooldown - c.step, kit::FP::Zero);
    c.s.Target = PickTarget(c);
    // Now and then a bot lets go of its target at random. The cooldown set with it keeps
    // PickTarget from choosing the same one again straight away.
    if (c.s.Target.GetEntity() != nullptr &&
        R().EventHappens(autoGeneratedByClient.targetAbandonmentProbabilityPerFrame)) {
        c.s.Target = Object::none;
        c.s.TargetingCooldown = targetingCooldown;
    }
    UpdateAbilities(c);
}

Entity* TrainingAIMind::LivingTarget(Context& c) const {
    Entity* target = c.s.Target.GetEntity();
    if (target == nullptr) return nullptr;
    const auto health = World::HealthRemaining(target);
    // A target without a health value counts as living, so plain objects can stay targets. One
    // with health needs more than zero left.
    return !health || *health > kit::FP::Zero ? target : nullptr;
}

// A character in brush is out unless Visibility lets this mind see it. The others must be nearer
// than maxTargetingDistance and lie within reach of the bot's anchor, if it has one.
bool TrainingAIMind::CanTarget(Context& c, sim::Character* other) const {
    if (other->Fields.inBrush && !Visibility::Instance().IsHidingButVisible(other->GetRef(), c.mind)) return false;
    return Distance(c.me->Transform2D.Position, other->Transform2D.Position) < maxTargetingDistance &&
           WithinReach(c, other->Transform2D.Position);
}

std::optional<kit::FPVector2> TrainingAIMind::HeldSite(Context& c) const {
    const BombAccess::Sites sites = BombAccess::AllSites();
    if (sites.empty()) return std::nullopt;
    // A site once chosen is kept while it is still in the list, so the bot doesn't swap sites
    // whenever teammates move.
    for (const BombAccess::Site& site : sites)
        if (c.s.bombSiteTarget == Object::Static(site.index)) return site.position;
    // The site that the fewest teammates hold, the nearer of equals.
    const std::int32_t team = c.mind->Fields.alignment.state.bombDefusal.TeamIdx;
    const BombAccess::Site* choice = nullptr;
    int fewest = 0;
    for (const BombAccess::Site& site : sites) {
        int holders = 0;
        auto minds = c.f.GetAllMinds();
        while (minds.Next()) {
            const Mind* other = minds.Current;
            if (other != c.mind && MindOps::TemplateIs<TrainingAIMind>(other) && other->Fields.alignment.hasValue &&
                other->Fields.alignment.state.bombDefusal.TeamIdx == team &&
                other->Fields.State.TrainingAIMind.bombSiteTarget == Object::Static(site.index))
                ++holders;
        }
        const kit::FPVector2 here = c.me->Transform2D.Position;
        // The first site is taken without a comparison, so choice isn't null after the loop. With
        // 1 holder at the near site and none at the far one, the far one wins; with 1 at each, the
        // near one does.
        if (choice == nullptr || holders < fewest ||
            (holders == fewest && Distance(site.position, here) < Distance(choice->position, here))) {
            choice = &site;
            fewest = holders;
        }
    }
    // Stored at once, so teammates that choose after this bot already count it. With 2 sites, 4
    // bots choosing in turn end up 2 and 2.
    c.s.bombSiteTarget = Object::Static(choice->index);
    return choice->position;
}

// Gives the place a bot is tied to in bomb defusal, or nothing when it may roam. Defenders are
// tied to a site, attackers to a teammate who carries the bomb. WithinReach limits targets by the
// anchor's reach, while UpdateMovement closes in from beyond stay and follows drift inside it.
std::optional<TrainingAIMind::Anchor> TrainingAIMind::AnchorOf(Context& c) const {
    const auto* mode = dynamic_cast<const BombDefusal*>(GameRulesData::Running());
    const Alignment& alignment = c.mind->Fields.alignment;
    if (mode == nullptr || !alignment.hasValue) return std::nullopt;
    const std::int32_t team = alignment.state.bombDefusal.TeamIdx;
    if (team < 0 || team >= static_cast<std::int32_t>(mode->teams.size())) return std::nullopt;
    const auto side = mode->teams[static_cast<std::size_t>(team)].side;
    if (side == BombDefusal::Team::Side::Defending && bombSiteHoldDistance > kit::FP::Zero) {
        const auto& round = BombDefusal::State().roundState.Playing;
        // The round timer minus the seconds remaining is the time played. With a timer of 100 and
        // a hold of 20 seconds, a defender still holds at 85 remaining, as 15 have passed, and is
        // free at 80. Outside the playing phase, or without a clock, it holds.
        const bool holding = round.stateType != GameRulesState_BombDefusalRoundStateType::Playing ||
                             !round.secondsRemaining.HasValue() ||
                             mode->roundTimerInSeconds - round.secondsRemaining.Value() < bombSiteHoldSeconds;
        if (!holding) return std::nullopt;
        const auto site = HeldSite(c);
        if (!site) return std::nullopt;
        // With no drift, a defender within a distance of 1 from the site comes to rest there.
        return Anchor{*site, bombSiteHoldDistance, kit::FP::One, kit::FPVector2{}};
    }
    if (side != BombDefusal::Team::Side::Attacking || !(bombCarrierEscortDistance > kit::FP::Zero)) return std::nullopt;
    // An escort closes in beyond the single distance but fights out to twice that. With 4, it
    // walks to a carrier more than 4 away and accepts targets less than 8 from the carrier.
    const kit::FP reach = bombCarrierEscortDistance * kit::FP(2);
    auto objects = c.f.GetAllActiveObjects();
    while (objects.Next()) {
        const Behavior_Bomb* bomb = BombAccess::StateOf(&objects.Current->_entity);
        if (bomb == nullptr) continue;
        sim::Character* carrier = c.f.GetCharacter(BombAccess::Carrier(bomb));
        // The search ends at the first bomb found: if it has no living carrier, or this bot
        // carries it, the bot has no anchor.
        if (carrier == nullptr || carrier == c.me || !CharacterOps::IsAlive(carrier)) return std::nullopt;
        // The carrier's velocity serves as drift, so an escort that is close enough moves along
        // with the carrier.
        return Anchor{carrier->Transform2D.Position, reach, bombCarrierEscortDistance, carrier->DynamicBody.Velocity};
    }
    return std::nullopt;
}

// A bot without an anchor reaches everywhere. For a defender this query can also choose and store
// a site, as AnchorOf goes through HeldSite.
bool TrainingAIMind::WithinReach(Context& c, kit::FPVector2 position) const {
    const auto anchor = AnchorOf(c);
    return !anchor || Distance(anchor->position, position) < anchor->reach;
}

Entity* TrainingAIMind::NearestTargetable(Context& c, std::optional<kit::FP> maxDistance) const {
    // CanTarget applies its own distance limit as well, so a call without maxDistance still finds
    // no one beyond maxTargetingDistance.
    return CharacterOps::NearestTargetable(c.me, maxDistance,
                                           [&](sim::Character* other) { return CanTarget(c, other); })
        .GetEntity();
}

Object TrainingAIMind::NearestPowerupThingy(Context& c, std::optional<kit::FP> maxDistance) const {
    if (!powerupEffect.Guid || LinkedAsset(powerupEffect) == nullptr) return Object::none;
    std::optional<kit::FP> best = maxDistance;
    Object result = Object::none;
    auto objects = c.f.GetAllActiveObjects();
    while (objects.Next()) {
        Entity* object = &objects.Current->_entity;
        if (!Entity::HasComponent(object, *powerupEffect.Guid) || !SafeFromDeathCircle(PositionOf(object))) continue;
        const kit::FP d = Distance(PositionOf(object), c.me->Transform2D.Position);
        // Only a strictly nearer object replaces the best, so the first of two equally near ones
        // stays and one exactly at maxDistance is left out.
        if (best && !(d < *best)) continue;
        result = Object::Dynamic(object->_ref);
        best = d;
    }
    return result;
}

Object TrainingAIMind::PickTarget(Context& c) const {
    if (c.s.TargetingCooldown > kit::FP::Zero) return Object::none;
    Entity* living = LivingTarget(c);
    // The present target is kept while it lives and stays in range, even when a nearer one turns
    // up, which stops the bot from flipping between targets. Brush and death circle matter only
    // for a new pick.
    if (living != nullptr && Distance(PositionOf(living), c.me->Transform2D.Position) <= maxTargetingDistance &&
        WithinReach(c, PositionOf(living)))
        return Object::Dynamic(living->_ref);
    Entity* enemy = NearestTargetable(c, std::nullopt);
    Entity* powerup = NearestPowerupThingy(c, std::nullopt).GetEntity();
    Entity* chosen = enemy != nullptr ? enemy : powerup;
    if (enemy != nullptr && powerup != nullptr) {
        const kit::FPVector2 here = c.me->Transform2D.Position;
        // At equal distance the powerup wins.
        chosen = Distance(PositionOf(enemy), here) < Distance(PositionOf(powerup), here) ? enemy : powerup;
    }
    // The circle is checked after the choice, so a nearest enemy outside it means no target for
    // this update, not a switch to the powerup.
    if (chosen == nullptr || !SafeFromDeathCircle(PositionOf(chosen))) return Object::none;
    return Object::Dynamic(chosen->_ref);
}

void TrainingAIMind::UpdateAbilities(Context& c) const {
    // Shrinks before the checks below, so time spent planting or defusing counts towards the
    // cooldown as well.
    c.s.CastCooldown = kit::FPMath::Max(c.s.CastCooldown - c.step, kit::FP::Zero);
    if (c.s.CastCooldown > kit::FP::Zero) return;
    for (int i = 0; i < CharacterFields::inputsSize; ++i) {
        const Character_Input& input = c.me->Fields.inputs[i];
        const InputKind kind = KindOf(input);
        if (input.active && (kind == InputKind::Plant || kind == InputKind::Defuse) && c.s.Input.isPressed[i]) return;
    }
    auto ability = [&](int slot) { return KindOf(c.me->Fields.inputs[slot]) == InputKind::Ability; };
    // The slot index fixes the role: 0 dashes, 1 fires, 2 strikes and 3 shields, provided the slot
    // holds an ability. Each is judged on its own, so one update can press several. The order of
    // these lines is also the order of their random draws.
    if (ability(1)) c.s.Input.isPressed[1] = ShouldProjectile(c);
    if (ability(0)) c.s.Input.isPressed[0] = ShouldDash(c);
    if (ability(3)) c.s.Input.isPressed[3] = ShouldShield(c);
    if (ability(2)) c.s.Input.isPressed[2] = ShouldMelee(c);
    // One cooldown serves all four slots: a press in one holds back the others too.
    for (int i = 0; i < 4; ++i)
        if (c.s.Input.isPressed[i]) c.s.CastCooldown = overallCastCooldown;
}

bool TrainingAIMind::ShouldProjectile(Context& c) const {
    Entity* target = LivingTarget(c);
    if (target == nullptr) return false;
    const kit::FP angle =
        kit::FPMath::Angle(PositionOf(target) - c.me->Transform2D.Position, c.me->Transform2D.Forward());
    // The limit is set in degrees and compared in radians: 30 degrees become about 0.52. A hero
    // turned further away from its target than that doesn't fire, and no draw is made.
    if (!(angle < maxAngleFromTargetBeforeFiringInDegrees * kit::FP::Deg2Rad)) return false;
    return R().EventHappens(autoGeneratedByClient.fireProbabilityPerFrame);
}

bool TrainingAIMind::ShouldDash(Context& c) const {
    // A dash would carry the hero off the point it came to stand on.
    if (AtResPoint(c)) return false;
    // A living target or a chosen resurrection point gives the bot somewhere to go, so a separate
    // dash probability applies.
    if (LivingTarget(c) != nullptr || c.f.GetResurrectionPoint(c.s.ResurrectionPointTarget) != nullptr)
        return R().EventHappens(autoGeneratedByClient.dashProbabilityPerFrameWhenTargeting);
    return R().EventHappens(autoGeneratedByClient.dashProbabilityPerFrame);
}

bool TrainingAIMind::ShouldShield(Context& c) const {
    auto objects = c.f.GetAllActiveObjects();
    while (objects.Next()) {
        ActiveObject* object = objects.Current;
        const kit::FPVector2 d = object->Transform2D.Position - c.me->Transform2D.Position;
        if (!(kit::FPMath::Magnitude(d) < reflectDistanceThreshold)) continue;
        // The vector -d points from the object to the hero, so a positive product means the object
        // is approaching. For an object at (3, 0) from the hero, a velocity of (-2, 0) gives 6 and
        // passes, while (2, 0) gives -6 and is skipped.
        if (!(kit::FPVector2::Dot(-d, object->DynamicBody.Velocity) > kit::FP::Zero)) continue;
        // The first approaching object settles the matter with one draw, so a crowd of them
        // doesn't raise the chance.
        return R().EventHappens(autoGeneratedByClient.reflectProbabilityPerFrame);
    }
    return false;
}

// Looks for the nearest enemy itself instead of using the current target, so the bot can strike
// while its targeting cooldown runs.
bool TrainingAIMind::ShouldMelee(Context& c) const {
    if (NearestTargetable(c, swordDistanceThreshold) == nullptr) return false;
    return R().EventHappens(autoGeneratedByClient.swordProbabilityPerFrame);
}

bool TrainingAIMind::AtResPoint(Context& c) const {
    ResurrectionPoint* point = c.f.GetResurrectionPoint(c.s.ResurrectionPointTarget);
    if (point == nullptr) return false;
    const ExtraConstants* constants = MatchConstants();
    const kit::FP pointRadius = constants != nullptr && constants->resurrectionPointConfig
                                    ? constants->resurrectionPointConfig->colliderRadius
                                    : kit::FP::Zero;
    // The hero is at the point when the two circles overlap. With radii of 1 and 0.5, a hero 1.4
    // away is there and one 1.5 away isn't. Without a config only the hero's own radius counts.
    return Distance(point->Transform2D.Position, c.me->Transform2D.Position) < pointRadius + c.me->DynamicBody.Radius;
}

// Needs ten recorded positions, so after each Clear the bot has some updates to get going before
// slowness counts against it.
bool TrainingAIMind::Stuck(Context& c) const {
    return c.s.TargetGiveUpState.Count >= 10 && c.s.TargetGiveUpState.AverageSpeed(c.step) < targetSpeedThreshold;
}

void TrainingAIMind::UpdateWaypointState(Context& c) const {
    const std::int32_t idx = PickWaypointIdx(c);
    if (idx == c.s.WaypointIdx) return;
    c.s.WaypointIdx = idx;
    // A fresh history gives the bot time to reach the new waypoint. ShouldAbandonResPoint reads
    // the same history, so its verdict starts over as well.
    c.s.TargetGiveUpState.Clear();
}

std::int32_t TrainingAIMind::PickWaypointIdx(Context& c) const {
    const MapExtraData* map = Rules::Map();
    if (map == nullptr || map->waypoints.empty()) return c.s.WaypointIdx;
    const auto& waypoints = map->waypoints;
    if (c.s.WaypointIdx < 0 || c.s.WaypointIdx >= static_cast<std::int32_t>(waypoints.size()))
        return PickClosestWaypoint(c);
    const auto& w = waypoints[static_cast<std::size_t>(c.s.WaypointIdx)];
    const ExtraConstants* constants = MatchConstants();
    const kit::FP threshold = constants != nullptr ? constants->waypointThresholdDistance : kit::FP::One;
    const bool near = Distance(w.position, c.me->Transform2D.Position) < threshold;
    // Moves on when the waypoint is reached, or when the bot is stuck on the way to it.
    if (!near && !Stuck(c)) return c.s.WaypointIdx;
    boost::container::small_vector<std::int32_t, 16> safe;
    for (std::int32_t j : w.nextIdxs)
        if (j >= 0 && j < static_cast<std::int32_t>(waypoints.size()) &&
            SafeFromDeathCircle(waypoints[static_cast<std::size_t>(j)].position))
            safe.push_back(j);
    // With no link leading to a waypoint inside the circle, the walk leaves the links and restarts
    // at the closest safe waypoint.
    if (safe.empty()) return PickClosestWaypoint(c);
    return safe[static_cast<std::size_t>(R().BiasedBetween(0, static_cast<std::int32_t>(safe.size())))];
}

std::int32_t TrainingAIMind::PickClosestWaypoint(Context& c) const {
    const auto& waypoints = Rules::RequireMap().waypoints;
    std::optional<kit::FP> best;
    std::int32_t result = -1;
    // Waypoint 0 is left out of the search and serves as the result when no other one is safe.
    for (std::size_t i = 1; i < waypoints.size(); ++i) {
        if (!SafeFromDeathCircle(waypoints[i].position)) continue;
        const kit::FP d = Distance(waypoints[i].position, c.me->Transform2D.Position);
        if (best && !(d < *best)) continue;
        best = d;
        result = static_cast<std::int32_t>(i);
    }
    if (result >= 0) return result;
    kit::Log::Warn("Could not find any valid waypoints");
    return 0;
}

void TrainingAIMind::UpdateResurrectionPointTarget(Context& c) const {
    // A reference that no longer finds its point is replaced in the same update if a new pick
    // succeeds. Only abandoning a point starts the cooldown, not its disappearance.
    if (c.f.GetResurrectionPoint(c.s.ResurrectionPointTarget) == nullptr) {
        c.s.ResurrectionPointTarget = EntityRefResurrectionPoint{};
        PickNewResurrectionPointTarget(c);
    }
    if (ShouldAbandonResPoint(c)) {
        c.s.ResurrectionPointTarget = EntityRefResurrectionPoint{};
        c.s.ResurrectionPointTargetingCooldown = resurrectionPointTargetingCooldown;
    }
}

void TrainingAIMind::PickNewResurrectionPointTarget(Context& c) const {
    if (c.s.ResurrectionPointTargetingCooldown > kit::FP::Zero) return;
    // Drawn before the search, so most of the work is skipped on updates where the event doesn't
    // happen.
    if (!R().EventHappens(autoGeneratedByClient.abandonmentForResurrectionPointProbabilityPerFrame)) return;
    GameRulesData* mode = GameRulesData::Running();
    // Starting at the maximum makes the distance test below also the range limit; a point exactly
    // at the maximum is left out.
    kit::FP best = maxResurrectionPointTargetingDistance;
    ResurrectionPoint* choice = nullptr;
    auto points = c.f.GetAllResurrectionPoints();
    while (points.Next()) {
        sim::Character* dead = World::WhoDied(points.Current);
        if (mode == nullptr || dead == nullptr || !mode->IsFriendly(dead, c.me)) continue;
        const kit::FP d = Distance(points.Current->Transform2D.Position, c.me->Transform2D.Position);
        if (!(d < best)) continue;
        best = d;
        choice = points.Current;
    }
    if (choice == nullptr) return;
    c.s.ResurrectionPointTarget = choice->GetRef();
    // Without this, slowness from before the pick could make ShouldAbandonResPoint drop the new
    // point at once.
    c.s.TargetGiveUpState.Clear();
}

bool TrainingAIMind::ShouldAbandonResPoint(Context& c) const {
    if (c.f.GetResurrectionPoint(c.s.ResurrectionPointTarget) == nullptr) return false;
    const bool at = AtResPoint(c);
    // A hero standing at the point is slow on purpose, so being stuck counts only away from it. At
    // the point, only the random draw makes it leave.
    if (Stuck(c) && !at) return true;
    if (at) return R().EventHappens(autoGeneratedByClient.resurrectionPointAbandonmentForTargetProbabilityPerFrame);
    return false;
}

void TrainingAIMind::UpdateBombTarget(Context& c) const {
    if (dynamic_cast<BombDefusal*>(GameRulesData::Running()) == nullptr) return;
    if (c.s.bombTarget == EntityRefActiveObject{}) {
        auto objects = c.f.GetAllActiveObjects();
        while (objects.Next()) {
            Entity* object = &objects.Current->_entity;
            if (BombAccess::StateOf(object) == nullptr) continue;
            if (CaresAboutBomb(c, object)) c.s.bombTarget = objects.Current->GetRef();
            // The search ends at the first bomb, whether or not the bot cares about it.
            break;
        }
    }
    ActiveObject* bomb = c.f.GetActiveObject(c.s.bombTarget);
    // Asked again on each update because the bomb's state changes: a defender after a carried bomb
    // loses interest once it is dropped. The random draw is made only if the bomb is still wanted.
    const bool abandon = bomb == nullptr || !CaresAboutBomb(c, &bomb->_entity) ||
                         R().EventHappens(autoGeneratedByClient.bombAbandonmentProbabilityPerFrame);
    if (abandon) c.s.bombTarget = EntityRefActiveObject{};
}

bool TrainingAIMind::CaresAboutBomb(Context& c, Entity* object) const {
    const Alignment& alignment = c.mind->Fields.alignment;
    const Behavior_Bomb* bomb = BombAccess::StateOf(object);
    const BombDefusal* mode = dynamic_cast<BombDefusal*>(GameRulesData::Running());
    if (!alignment.hasValue || bomb == nullptr || mode == nullptr) return false;
    const std::int32_t team = alignment.state.bombDefusal.TeamIdx;
    if (team < 0 || team >= static_cast<std::int32_t>(mode->teams.size())) return false;
    const BombAccess::StateType type = BombAccess::Type(bomb);
    switch (mode->teams[static_cast<std::size_t>(team)].side) {
    case BombDefusal::Team::Side::Attacking:
        return type == BombAccess::StateType::Dropped;
    case BombDefusal::Team::Side::Defending: {
        if (type == BombAccess::StateType::Planted) return true;
        if (type != BombAccess::StateType::Carried) return false;
        sim::Character* carrier = c.f.GetCharacter(BombAccess::Carrier(bomb));
        // A defender goes after a carried bomb only while it could target the carrier, so brush,
        // distance and anchor all apply here too.
        return carrier != nullptr && CanTarget(c, carrier);
    }
    }
    return false;
}

void TrainingAIMind::UpdateMovement(Context& c) const {
    const kit::FPVector2 here = c.me->Transform2D.Position;
    kit::FPVector2 direction;
    kit::FP factor = movementChangeDeviationFactor;
    // The first goal that exists decides alone: resurrection point, bomb, living target, anchor,
    // then waypoint. The first three give the whole offset, the last two one of at most length 1.
    if (ResurrectionPoint* point = c.f.GetResurrectionPoint(c.s.ResurrectionPointTarget)) {
        direction = point->Transform2D.Position - here;
    } else if (ActiveObject* bomb = c.f.GetActiveObject(c.s.bombTarget)) {
        direction = bomb->Transform2D.Position - here;
    } else if (Entity* target = LivingTarget(c)) {
        direction = PositionOf(target) - here;
        factor = movementChangeDeviationFactorWithBadVisibility;
    } else if (const auto anchor = AnchorOf(c)) {
        direction = Distance(anchor->position, here) > anchor->stay
                        ? kit::FPMath::ClampMagnitude(anchor->position - here, kit::FP::One)
                        : kit::FPMath::ClampMagnitude(anchor->drift, kit::FP::One);
    } else {
        const MapExtraData* map = Rules::Map();
        const auto idx = static_cast<std::size_t>(c.s.WaypointIdx);
        if (map != nullptr && c.s.WaypointIdx >= 0 && idx < map->waypoints.size())
            direction = kit::FPMath::ClampMagnitude(map->waypoints[idx].position - here, kit::FP::One);
    }
    // The sharper the turn from the last desired direction, the wider the random deviation. With a
    // factor of 0.5, a turn of 40 degrees can end up to 20 degrees off, while going straight on
    // adds none.
    const kit::FP spread = kit::FPMath::Abs(factor * kit::FPMath::SignedAngle(c.s.DesiredMovementDirection, direction));
    const kit::FP angle = c.f.RNG()->Next(-spread, spread);
    const kit::FPVector2 next = kit::FPMath::Rotate(direction, angle);
    c.s.DesiredMovementDirection = next;
    kit::FPVector2& movement = c.s.Input.UnnormalizedMovement_WorldCoordinates;
    // The movement follows the wish in limited steps, scaled to the frames between two updates.
    // With a limit of 0.1 per frame and an update every 4 frames, it changes by at most 0.4 in
    // length.
    movement += ClampTo(next - movement, maxMovementChangePerFrame * kit::FP(updateEveryNFrames));
}

} // namespace sim
