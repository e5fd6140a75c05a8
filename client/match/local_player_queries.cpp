/*
 * Finds the local player by a chain of look-ups: the runner gives a slot, the slot's entry in the
 * current frame gives a mind, and the mind gives the character. The character, ability, health and
 * view queries build on the earlier links, so a break anywhere in the chain comes out as null,
 * none or false. `GetFocusedMind` stands apart: it starts from the live camera, so it can name
 * another mind than the local player's.
 */
#include "client/match/local_player_queries.h"

#include "client/assets/asset_db.h"
#include "client/assets/hero_client_data.h"
#include "client/match/cameras/player_follow_camera.h"
#include "client/match/controls/input_module.h"
#include "client/match/sim_runner.h"
#include "client/match/views/entity_view_updater.h"
#include "platform/engine/platform/logger.h"
#include "platform/engine/scene_drawing/virtual_camera.h"
#include "platform/engine/world.h"
#include "sim/game/characters/character.h"
#include "sim/state/frame.h"
#include "sim/state/globals.h"

namespace client {

std::optional<std::int32_t> LocalPlayerQueries::LocalPlayer() {
    SimRunner* runner = SimRunner::Default();
    if (runner == nullptr || !runner->GameStarted() || runner->LocalPlayers().empty()) return std::nullopt;
    // Logged only when the match is also configured for more than one player; with a `PlayerCount`
    // of 1, several local players pass silently. The first is returned in both cases.
    if (runner->LocalPlayers().size() > 1 && runner->Config().PlayerCount > 1)
        engine::Logger::Error("More than one local player found");
    return runner->LocalPlayers().front();
}

sim::Mind* LocalPlayerQueries::LocalMind() {
    const auto player = LocalPlayer();
    sim::Frame* frame = sim::Frame::Current;
    // The slot indexes the fixed `Players` array, so it must lie in 0 to `PlayersSize` - 1; a slot
    // equal to `PlayersSize` already gives null.
    if (!player || frame == nullptr || *player < 0 || *player >= sim::globals_::PlayersSize) return nullptr;
    return frame->GetMind(frame->Global()->Players[*player].Mind);
}

sim::Character* LocalPlayerQueries::LocalCharacter() {
    sim::Mind* mind = LocalMind();
    if (mind == nullptr) return nullptr;
    // `Frame::Current` needs no check here, because `LocalMind` gives a mind only when the frame
    // exists.
    return sim::Frame::Current->GetCharacter(mind->Fields.State.PlayerMind.Character);
}

engine::Object* LocalPlayerQueries::LocalPlayerViewObject() {
    sim::Character* character = LocalCharacter();
    EntityViewUpdater* updater = EntityViewUpdater::Instance();
    if (character == nullptr || updater == nullptr) return nullptr;
    return updater->GetViewObject(character->_entity._ref);
}

bool LocalPlayerQueries::HasHealth(sim::Character* character) {
    if (character == nullptr) return false;
    const sim::Behavior_Health* health = sim::CharacterOps::GetComponent_Health(character);
    // Strictly above zero: a remaining health of exactly zero counts as not alive.
    return health != nullptr && health->Fields.remaining > kit::FP::Zero;
}

const AbilityDataAsset* LocalPlayerQueries::CurrentAbility() {
    const sim::Character* hero = LocalCharacter();
    if (hero == nullptr) return nullptr;
    const int skill = InputModule::inputState().skill;
    if (skill < 0 || skill >= sim::CharacterFields::AbilitiesSize) return nullptr;
    return AssetDB::ClientData<AbilityDataAsset>(hero->Fields.Abilities[skill]._template);
}

bool LocalPlayerQueries::IsAlive() {
    return HasHealth(LocalCharacter());
}

sim::Mind* LocalPlayerQueries::GetFocusedMind() {
    engine::World* world = engine::World::Current();
    if (world == nullptr || sim::Frame::Current == nullptr) return nullptr;
    // Only the follow camera of the virtual camera the main camera shows now focuses anybody: the intro and the
    // sweeps focus nobody.
    const engine::CameraDriver* driver = world->FindFirst<engine::CameraDriver>();
    // Without a driver, or before the driver has a live camera, the choice is worked out from the
    // world instead, so the query does not depend on the driver having run.
    engine::VirtualCamera* live =
        driver != nullptr && driver->Live() != nullptr ? driver->Live() : engine::CameraDriver::Choose(*world);
    const PlayerFollowCamera* camera =
        live != nullptr ? live->GetObject().GetComponentInChildren<PlayerFollowCamera>() : nullptr;
    return camera != nullptr ? sim::Frame::Current->GetMind(camera->focus) : nullptr;
}

} // namespace client
