/*
 * Drives the configured mode each tick: it holds the mode back until its setup succeeds, then
 * updates it and counts down the pending spawns. Update repeats Initialize until that returns
 * true, and the Initialized flag in the global rules state then lets deaths and revives through to
 * the mode. The mode asset is kept in the same state as Template.
 */
#include "platform/kit/log.h"
#include "sim/game/minds/player_mind.h"
#include "sim/game/minds/scripted_bots.h"
#include "sim/game/rules/game_rules_data.h"
#include "sim/game/rules/world_services.h"
#include "sim/game/world/arena_bounds.h"
#include "sim/game/world/linked_asset.h"
#include "sim/state/frame.h"
#include "sim/state/systems.h"

namespace sim {

void GameRulesSystem::OnInit() {
    // Tests Frame::Current directly because Rules::F() throws when no tick is running.
    if (Frame::Current != nullptr) Frame::Current->Global()->GameRules.Initialized = false;
}

namespace {

void ValidateMind(const MindData* mind) {
    // A null mind or one of another type fails the cast and passes unchecked.
    if (const auto* scripted = dynamic_cast<const ScriptedBot*>(mind)) scripted->Validate();
}

/// Refuses, before the mode creates anything, the data that would hang or index out of range.
void ValidateMatchData(const GameRulesData& mode) {
    mode.Validate();
    ValidateMind(BotsMind());
    ValidateMind(PlayersMind());
    if (const MapExtraData* map = Rules::Map()) {
        map->Validate();
        for (const auto& bot : map->singleplayerData.bots) ValidateMind(LinkedAsset(bot.mind));
    }
}

} // namespace

bool GameRulesSystem::Initialize() {
    Frame& f = Rules::F();
    GameRulesData* mode = Rules::Configured<GameRulesData>();
    f.Global()->GameRules.Template.SetAsset(mode);
    if (mode == nullptr) return false;
    ValidateMatchData(*mode);
    return mode->OnInit();
}

void GameRulesSystem::Update() {
    Frame& f = Rules::F();
    auto& rules = f.Global()->GameRules;
    // Whatever the characters' moves and abilities did this tick, nobody ends it beyond the outer walls.
    KeepOnGround();
    if (!rules.Initialized) {
        // While the mode waits, pending spawns are not counted down either. If setup throws,
        // Initialized stays false.
        if (!Initialize()) return;
        rules.Initialized = true;
    }
    if (GameRulesData* mode = ReferencedAsset(rules.Template)) mode->Update();
    auto spawns = f.GetAllImpendingSpawns();
    while (spawns.Next()) {
        ImpendingSpawn* spawn = spawns.Current;
        spawn->Fields.SecondsUntilSpawn -= f.DeltaTime();
        // Zero is already due: 0.5 seconds left and a tick of 0.5 spawn now.
        if (spawn->Fields.SecondsUntilSpawn > kit::FP::Zero) continue;
        sim::Character* character =
            World::SpawnCharacter(spawn->Fields.WhoToSpawn, spawn->Transform2D.Position, kit::FP::Zero);
        for (auto effect : spawn->Fields.addOnSpawn)
            if (BehaviorTemplate* behaviour = ReferencedAsset(effect)) World::AddEffect(character, behaviour);
        // Destroyed last, because the mind, the position and addOnSpawn are read from it above.
        f.DestroyEntity(&spawn->_entity);
    }
}

void GameRulesSystem::ObjectDied(Frame& f, EntityRef what, EntityRefMind killer) {
    GameRulesData* mode = ReferencedAsset(f.Global()->GameRules.Template);
    // Template is set before the mode's OnInit has succeeded, so the flag keeps out deaths that
    // happen during the wait.
    if (mode == nullptr || !f.Global()->GameRules.Initialized) return;
    mode->ObjectDied(f.GetEntity(what), f.GetMind(killer));
}

void GameRulesSystem::ReviveCompletedWithCharacterInfo(Frame& f, EntityRefResurrectionPoint resPoint,
                                                       EntityRefCharacter reviver, EntityRefCharacter revived) {
    (void)resPoint;
    GameRulesData* mode = ReferencedAsset(f.Global()->GameRules.Template);
    if (mode == nullptr || !f.Global()->GameRules.Initialized) return;
    mode->ReviveCompleted(f.GetCharacter(reviver), f.GetCharacter(revived));
}

} // namespace sim
