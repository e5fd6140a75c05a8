/*
 * Drives the HUD shown to a dead player and the banners shown when a match ends. The death screens
 * poll simulation state each Update and go through a shared gate, ShowsNow, before filling in
 * respawn, lives or placement texts. The banners instead wait for their mode's game-ended event,
 * subscribed to in OnEnable, and then reveal a panel. A separate stock display follows the
 * character its object is the view of and removes itself in modes it doesn't belong to.
 */
#include "client/modes/hud/death_screens.h"

#include "client/backend/backend_singleton.h"
#include "client/foundation/player_events.h"
#include "client/modes/rules/last_man_standing_asset.h"
#include "client/modes/rules/match_reads.h"
#include "platform/engine/platform/logger.h"
#include "platform/engine/world.h"
#include "sim/game/rules/last_man_standing.h"
#include "sim/game/rules/team_deathmatch.h"
#include "sim/state/events.h"
#include "sim/state/systems.h"

#include <algorithm>

namespace client {
namespace {

// An unset or expired handle is skipped, so a layout may leave out any of these texts.
void SetText(const engine::Handle<engine::Text>& text, const std::string& value) {
    if (auto* widget = text.Get()) widget->text = MatchReads::WithLineBreaks(value);
}

} // namespace

// Runs every frame from the Update methods, so it must stay harmless when repeated with the same
// value.
void DeathScreen::SetShow(bool show) {
    if (auto* animator = deathScreenAnimator.Get()) animator->SetBool("Show", show);
    if (auto* object = panel.Get()) object->SetActive(show);
}

// True only with a local mind present; LastManStandingDeathScreen::Update dereferences LocalMind()
// on the strength of that.
bool DeathScreen::ShouldShow() {
    ModeHost* host = ModeHost::Get();
    sim::Frame* f = MatchReads::Frame();
    return host != nullptr && host->GameStarted() && f != nullptr && f->SystemIsEnabled<sim::GameRulesSystem>() &&
           MatchReads::LocalMind() != nullptr && !MatchReads::LocalIsAlive();
}

bool DeathScreen::ShowsNow() {
    // Latches on the first frame the local player is seen alive. Without it, the wait before the
    // first spawn would count as being dead and bring up the screen.
    spawned_ = spawned_ || MatchReads::LocalIsAlive();
    return spawned_ && ShouldShow();
}

// Searches the pending spawns for the local mind and cuts the remaining time to whole seconds.
// Callers display one more than the result: 2.4 s left returns 2 and reads as 3, and 0.3 s returns
// 0 and reads as 1. Empty when no spawn is pending, in which case callers leave the timer text as
// it was.
std::optional<std::int32_t> DeathScreen::LocalRespawnSeconds() {
    const sim::Mind* local = MatchReads::LocalMind();
    sim::Frame* f = MatchReads::Frame();
    if (local == nullptr || f == nullptr) return std::nullopt;
    auto spawns = f->GetAllImpendingSpawns();
    while (spawns.Next())
        if (spawns.Current->Fields.WhoToSpawn == MatchReads::RefOf(local))
            return static_cast<std::int32_t>(spawns.Current->Fields.SecondsUntilSpawn.AsFloat());
    return std::nullopt;
}

void TeamDeathmatchDeathScreen::OnEnable() {
    gameEnded_ = sim::EventGameEnded_TeamDeathmatch::OnRaised.Subscribe([this](const auto&) { SetShow(false); });
}

void TeamDeathmatchDeathScreen::Update() {
    if (!ShowsNow()) {
        SetShow(false);
        return;
    }
    SetShow(true);
    if (auto seconds = LocalRespawnSeconds()) SetText(respawnTimer, "Respawning in<br>" + std::to_string(*seconds + 1));
}

// The caches are keyed by the raw number; the timer's +1 happens inside the formatter, so Update
// must pass the seconds unadjusted.
LastManStandingDeathScreen::LastManStandingDeathScreen()
    : respawnTimerCache(nullptr, [](const std::int32_t& n) { return "Respawning in " + std::to_string(n + 1); }),
      livesRemainingCache(nullptr, [](const std::int32_t& n) { return "Lives remaining: " + std::to_string(n); }) {}

// Party names are captured once here, so later changes to the party don't reach the list. The
// button's label is saved because Update overwrites it while party members are alive.
void LastManStandingDeathScreen::OnCreate() {
    if (BackendSingleton::InstanceInitialized())
        for (const auto& member : BackendSingleton::Instance()->GetPartyMembers())
            partyDisplayNames.push_back(member.display_name);
    if (auto* text = buttonText.Get()) buttonDefaultText = text->text;
}

void LastManStandingDeathScreen::OnEnable() {
    gameEnded_ = sim::EventGameEnded_LastManStanding::OnRaised.Subscribe([this](const auto&) { SetShow(false); });
}

std::string LastManStandingDeathScreen::GetPlacementWithOrdinalIndicator(std::int32_t placement) {
    return MatchReads::Ordinal(placement);
}

// Matches minds to party members by display name, the only thing kept about them. The local
// player's own name can't make this true while the screen is showing, since that requires the
// local player to be dead. An empty list gives false.
bool LastManStandingDeathScreen::HasAlivePartyMembers() const {
    for (const sim::Mind* mind : MatchReads::Minds()) {
        const std::string name = MatchReads::MindName(*mind);
        if (std::find(partyDisplayNames.begin(), partyDisplayNames.end(), name) != partyDisplayNames.end() &&
            MatchReads::IsAlive(MatchReads::CharacterOf(mind)))
            return true;
    }
    return false;
}

void LastManStandingDeathScreen::Update() {
    if (!ShowsNow()) {
        SetShow(false);
        return;
    }
    SetShow(true);
    const auto& stats = MatchReads::LocalMind()->Fields.GameRulesState.LastManStanding;
    const std::int32_t lives = stats.livesRemaining;
    // Exactly one of the two groups is active: a player with 1 life left sees the respawn group,
    // one with 0 the final one.
    SetAllActive(showWhenRespawning, lives >= 1);
    SetAllActive(showWhenDead, lives < 1);
    if (lives >= 1) {
        if (auto seconds = LocalRespawnSeconds()) SetText(respawnTimer, respawnTimerCache.Get(*seconds));
        SetText(livesRemaining, livesRemainingCache.Get(lives));
        return;
    }
    // Below third place the placement text, button label and waiting text are left untouched.
    if (stats.placement < 3) return;
    SetText(placementText, "You placed " + GetPlacementWithOrdinalIndicator(stats.placement) + "!");
    const bool waiting = HasAlivePartyMembers();
    // Written again each frame, so the label returns to its default once the last party member
    // dies.
    SetText(buttonText, waiting ? std::string("leave party") : buttonDefaultText);
    if (auto* object = waitingForPartyText.Get()) object->SetActive(waiting);
}

// Leaves the party without waiting for the request to finish, records the event, then tells the
// mode. The first two steps are skipped when their singleton doesn't exist; leaving the mode
// doesn't depend on them.
void LastManStandingDeathScreen::LeaveGameEarly() {
    if (HasAlivePartyMembers() && BackendSingleton::InstanceInitialized())
        TaskExtensions::DontWaitForCompletion(BackendSingleton::Instance()->LeaveParty());
    if (PlayerEvents::InstanceExists()) {
        PlayerEvents& events = *PlayerEvents::Instance();
        PlayerEventProperties properties;
        // Copies only the session properties that have a value; a missing one is absent from the
        // event rather than sent empty.
        for (const char* key : {"NumberHumans", "NumberBots", "Map", "Mode", "Offline", "Character"})
            if (auto value = events.gameSession.GetProp(key)) properties.Set(key, *value);
        if (BackendSingleton::InstanceInitialized())
            properties.AddProperty("PartySize", BackendSingleton::Instance()->GetPartySize());
        const sim::Mind* local = MatchReads::LocalMind();
        properties.AddProperty(
            "Placement", std::to_string(local != nullptr ? local->Fields.GameRulesState.LastManStanding.placement : 0));
        properties.AddProperty("UISource", "LMSDeathScreen");
        events.TrackPlayerEvent("leave_game_early", properties);
    }
    if (auto* mode = dynamic_cast<LastManStandingAsset*>(MatchReads::RulesAsset())) {
        mode->LeaveGameEarly();
    } else {
        engine::Logger::Error("LastManStandingDeathScreen: No last man standing asset found.");
    }
}

// Keeps the object only in a last man standing mode that is also listed by GUID. An empty list
// admits every such mode, but still no other kind: with no rules asset the cast fails and the
// object is destroyed.
void LastManStandingTopCanvasStockDisplay::Start() {
    GameRulesDataAsset* mode = MatchReads::RulesAsset();
    const bool lastManStanding = dynamic_cast<LastManStandingAsset*>(mode) != nullptr;
    const kit::Asset* asset = mode != nullptr ? &mode->AssetObject() : nullptr;
    const bool listed = onlyInModes.empty() || (asset != nullptr && std::find(onlyInModes.begin(), onlyInModes.end(),
                                                                              asset->Guid()) != onlyInModes.end());
    if (!lastManStanding || !listed) GetWorld().Destroy(GetObject());
}

void LastManStandingTopCanvasStockDisplay::Update() {
    ModeHost* host = ModeHost::Get();
    sim::Frame* f = MatchReads::Frame();
    if (host == nullptr || f == nullptr || f->Entities() == nullptr) return;
    const sim::EntityRef entity = host->EntityOfView(GetObject());
    // The type check must precede the cast below, which is meaningful only for a character entity.
    if (entity._type != sim::EntityTypes::Character) return;
    const sim::Character* character = f->GetCharacter(static_cast<sim::EntityRefCharacter>(entity));
    if (const sim::Mind* mind = MatchReads::MindOf(character)) stockDisplay.Update(*mind);
}

// Logs the result text as it stands, so the text has to be set before this call.
void GameEndBanner::ShowPanel() {
    if (auto* object = panel.Get()) object->SetActive(true);
    if (const engine::Text* text = winningOrLosing.Get()) engine::Logger::Info("Match result: " + text->text);
}

void TeamDeathmatchGameEndBanner::OnEnable() {
    gameEnded_ = sim::EventGameEnded_TeamDeathmatch::OnRaised.Subscribe([this](const auto&) { ShowPanel(); });
}

// Keeps the result text current throughout the match, which is why the event handler only needs to
// show the panel. Teams are 0 and 1, so 1 - own is the opponent: for team 1 with scores 12 and 15,
// mine is 15, theirs 12, giving "Victory!".
void TeamDeathmatchGameEndBanner::Update() {
    if (MatchReads::Rules<sim::TeamDeathmatch>() == nullptr) return;
    const sim::Mind* viewer = MatchReads::Viewer();
    if (viewer == nullptr) return;
    const std::int32_t own = MatchReads::TeamIndex(*viewer);
    if (own != 0 && own != 1) return;
    const auto& scores = MatchReads::State()->teamDeathmatch.TeamScores;
    const std::int32_t mine = MatchReads::ScoreOf(scores, own), theirs = MatchReads::ScoreOf(scores, 1 - own);
    SetText(winningOrLosing, mine > theirs ? "Victory!" : mine < theirs ? "Defeat" : "Draw!");
}

void LastManStandingGameEndBanner::OnEnable() {
    // Compares the viewer's mind with the winner named by the event, so there is no draw here.
    // Without a viewer the panel isn't shown.
    gameEnded_ = sim::EventGameEnded_LastManStanding::OnRaised.Subscribe([this](const auto& e) {
        const sim::Mind* viewer = MatchReads::Viewer();
        if (viewer == nullptr) return;
        SetText(winningOrLosing, MatchReads::RefOf(viewer) == e.winner() ? "Victory!" : "Defeat");
        ShowPanel();
    });
}

void SingleplayerGameEndBanner::OnEnable() {
    // The outcome comes from the event alone, so no viewer is needed.
    gameEnded_ = sim::EventGameEnded_Singleplayer::OnRaised.Subscribe([this](const auto& e) {
        SetText(winningOrLosing, e.won() ? "Victory!" : "Defeat");
        ShowPanel();
    });
}

} // namespace client
