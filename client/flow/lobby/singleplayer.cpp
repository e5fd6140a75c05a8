/*
 * Rebuilds the scenario tab whenever it is shown: old rows are destroyed, then each scenario in
 * the room catalogue gets a copy of the template row, its texts and a button that starts it
 * offline. The detail line joins the rules asset's description with the hero's display name.
 * Leaving goes through the menu animator.
 */
#include "client/flow/lobby/singleplayer.h"

#include "client/assets/asset_db.h"
#include "client/backend/remote_config_store.h"
#include "client/flow/menu/menu_ui_animator.h"
#include "client/flow/rooms/room_catalogue.h"
#include "client/flow/rooms/room_start_game.h"
#include "platform/engine/data/instantiate.h"

namespace client::UI {

namespace {

/// The description that the rules asset's client data gives, when the client assets are loaded.
std::string RulesDescription(const std::string& rulesGuid) {
    // Unloaded assets, an unknown guid and a description that is absent or not a string all give
    // an empty text, which ScenarioDetails then leaves out.
    if (!AssetDB::Loaded()) return {};
    const AssetBase* rules = AssetDB::FindAsset(std::string_view(rulesGuid));
    if (!rules) return {};
    const boost::json::value* text = rules->ClientJson().if_contains("description");
    return text && text->is_string() ? std::string(text->get_string()) : std::string();
}

} // namespace

std::string ScenarioDetails(const std::string& description, const std::string& heroName) {
    std::string details = description;
    if (heroName.empty()) return details;
    // The space goes in only between two parts: "Win." and "Tarvick" give "Win. You play
    // Tarvick.", an empty description just "You play Tarvick."
    if (!details.empty()) details += ' ';
    return details + "You play " + heroName + ".";
}

bool Singleplayer::TabEnabled() const {
    return RemoteConfigStore::InstanceInitialized() && RemoteConfigStore::Instance()->GetData()->enableSingleplayer;
}

void Singleplayer::OnShowScreen(bool first) {
    static_cast<void>(first);
    for (const auto& row : scenarioList)
        if (SingleplayerScenarioTemplate* shown = row.Get()) GetWorld().Destroy(shown->GetObject());
    scenarioList.clear();
    const SingleplayerScenarioTemplate* original = scenarioTemplate.Get();
    engine::Object* area = scenarioListArea.Get();
    if (!original || !area) return;
    for (const auto& scenario : RoomCatalogue::Current().scenarios) {
        engine::Object& made = engine::Instantiate(original->GetObject(), area);
        made.SetActive(true);
        auto* row = made.GetComponent<SingleplayerScenarioTemplate>();
        row->Setup(scenario.name);
        const RoomCatalogue::Hero* hero = RoomCatalogue::Current().HeroByGuid(scenario.heroGuid);
        row->ShowDetails(ScenarioDetails(RulesDescription(scenario.rulesGuid), hero ? hero->displayName : ""));
        // The handler keeps its own copy of the scenario, because a click comes long after the
        // loop variable is gone.
        if (engine::Button* start = row->scenarioStart.Get())
            Listen(start->clicked, [scenario] {
                // Played alone: the foes are the bots that the scenario's map places.
                OfflineStartGame::Start(scenario.mapGuid, scenario.rulesGuid, scenario.heroGuid, 0, std::nullopt);
            });
        scenarioList.emplace_back(row);
    }
}

void Singleplayer::OnLeaveClicked() {
    if (MenuUIAnimator* menu = MenuUIAnimator::Instance()) menu->Cancel();
}

} // namespace client::UI
