/*
 * Enters the HUD's component classes in the engine's type registry, so that templates read from
 * content can name them. ModeHud::OnCreate calls the one function here before it makes its
 * template library and becomes the host, so the types are known before the first template is
 * built. Code that builds a template and then looks for a component in it, as the last man
 * standing lists do, depends on this too. Shared base classes such as DeathScreen and
 * GameEndBanner are not entered, only the classes that finish them.
 */
#include "client/foundation/show_hide.h"
#include "client/modes/combat/character_top_canvas.h"
#include "client/modes/combat/cooldown_indicators.h"
#include "client/modes/combat/health_bar.h"
#include "client/modes/combat/health_text.h"
#include "client/modes/combat/kill_feed.h"
#include "client/modes/combat/powerup_views.h"
#include "client/modes/hud/bomb_hint.h"
#include "client/modes/hud/bomb_indicators.h"
#include "client/modes/hud/death_screens.h"
#include "client/modes/hud/mode_hud.h"
#include "client/modes/hud/name_text.h"
#include "client/modes/hud/objective_text.h"
#include "client/modes/hud/scenario_objective_text.h"
#include "client/modes/hud/score_hud.h"
#include "client/modes/hud/scoreboard.h"
#include "client/modes/room/botcount.h"
#include "client/modes/rules/mode_containers.h"
#include "platform/engine/data/component_type.h"
#include "platform/engine/engine_components.h"
#include "platform/engine/widgets/widget_types.h"

namespace client {

// Runs again for each ModeHud that is created, so one process can register a type more than once
// and Register has to accept that. A new component class that a template should name needs its
// header above and a line here.
void RegisterModeComponents() {
    using engine::ComponentTypes;
    // The engine's own components and widgets are entered by the same call, so ModeHud needs no
    // separate step before it builds templates that mix both kinds.
    engine::RegisterEngineComponents();
    engine::RegisterWidgetTypes();
    ComponentTypes::Register<TeamDeathmatchScoreHUD>();
    ComponentTypes::Register<LastTeamStandingScoreHUD>();
    ComponentTypes::Register<BombDefusalScoreHUD>();
    ComponentTypes::Register<DeathmatchScoreHUD>();
    ComponentTypes::Register<PlayerScoreEntry>();
    ComponentTypes::Register<ScoreboardTeamEntry>();
    ComponentTypes::Register<TeamDeathmatchPlayerScoreEntry>();
    ComponentTypes::Register<BombDefusalPlayerScoreEntry>();
    ComponentTypes::Register<LastTeamStandingPlayerScoreEntry>();
    ComponentTypes::Register<TeamlessPlayerScoreEntry>();
    ComponentTypes::Register<TeamDeathmatchScoreboardTeamEntry>();
    ComponentTypes::Register<LastTeamStandingScoreboardTeamEntry>();
    ComponentTypes::Register<BombDefusalScoreboardTeamEntry>();
    ComponentTypes::Register<TeamDeathmatchScoreboard>();
    ComponentTypes::Register<LastTeamStandingScoreboard>();
    ComponentTypes::Register<BombDefusalScoreboard>();
    ComponentTypes::Register<DeathmatchScoreboard>();
    ComponentTypes::Register<DeathmatchObjectiveText>();
    ComponentTypes::Register<TeamDeathmatchObjectiveText>();
    ComponentTypes::Register<LastTeamStandingObjectiveText>();
    ComponentTypes::Register<LastManStandingObjectiveText>();
    // This one and LastManStandingStock are looked up by type in freshly built templates. When the
    // lookup finds none, the loop that adds heroes or lives stops, and that list stays short.
    ComponentTypes::Register<LastManStandingObjectiveTextRemainingHero>();
    ComponentTypes::Register<LastManStandingStock>();
    ComponentTypes::Register<BombDefusalObjectiveText>();
    ComponentTypes::Register<SingleplayerObjectiveText>();
    ComponentTypes::Register<BombIndicatorForAttackers>();
    ComponentTypes::Register<BombIndicatorForDefenders>();
    ComponentTypes::Register<BombSiteIndicators>();
    ComponentTypes::Register<ArrowKeepOut>();
    ComponentTypes::Register<BombView>();
    ComponentTypes::Register<BombHint>();
    ComponentTypes::Register<TeamDeathmatchDeathScreen>();
    ComponentTypes::Register<LastManStandingDeathScreen>();
    ComponentTypes::Register<SingleplayerGameEndBanner>();
    // The row of lives inside it, LastManStandingStockDisplay, is a plain member held by value and
    // so has no line of its own.
    ComponentTypes::Register<LastManStandingTopCanvasStockDisplay>();
    ComponentTypes::Register<TeamDeathmatchGameEndBanner>();
    ComponentTypes::Register<LastManStandingGameEndBanner>();
    ComponentTypes::Register<CooldownIndicator>();
    ComponentTypes::Register<CooldownIndicators>();
    ComponentTypes::Register<RingGauge>();
    ComponentTypes::Register<CircleFillIndicator>();
    ComponentTypes::Register<CharacterTopCanvasUpdater>();
    ComponentTypes::Register<BarGauge>();
    ComponentTypes::Register<HealthBar>();
    ComponentTypes::Register<SimHealthBar>();
    ComponentTypes::Register<ShowAndHideWithEnableAndDisable>();
    ComponentTypes::Register<ShowAndHideByDelegatingToChildren>();
    ComponentTypes::Register<HealthText>();
    ComponentTypes::Register<HealthTextSpawner>();
    ComponentTypes::Register<NameText>();
    ComponentTypes::Register<KillFeedEntry>();
    ComponentTypes::Register<KillFeedManager>();
    ComponentTypes::Register<PowerupTopcanvasDisplay>();
    ComponentTypes::Register<DamageBoostPowerup>();
    ComponentTypes::Register<DeathCircleShader>();
    ComponentTypes::Register<SizeToCircleColliderAsset>();
    ComponentTypes::Register<Botcount>();
    ComponentTypes::Register<GameRulesDataAsset::EmptyComponent>();
}

} // namespace client
