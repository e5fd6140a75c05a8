#include "client/flow/lobby/singleplayer.h"

#include "client/backend/remote_config_store.h"
#include "client/flow/menu/menu_ui_animator.h"
#include "client/flow/rooms/room_catalogue.h"
#include "client/flow/rooms/room_start_game.h"
#include "platform/engine/data/instantiate.h"

namespace client::UI {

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
        made.SetSiblingIndex(area->Children().size());
        auto* row = made.GetComponent<SingleplayerScenarioTemplate>();
        row->Setup(scenario.name);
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
