/*
 * Fills the engine's type and controller registries that the menus draw on, so it has to run
 * before menu content that uses those names is loaded. One function registers component and state
 * behaviour types from compiled code and does its work once per process. The other reads authored
 * JSON from a content folder, turns each document into an animator controller and adds it under a
 * name. The two share no state; the one behaviour defined here links the match state of a graph to
 * the visibility of the in-match HUD.
 */
#include "client/flow/flow_types.h"

#include "client/backend/estimated_matchmaking_time.h"
#include "client/flow/custom_rooms/custom_games_viewer.h"
#include "client/flow/custom_rooms/room.h"
#include "client/flow/loading/loading.h"
#include "client/flow/lobby/lobby.h"
#include "client/flow/lobby/menu_hero_manager.h"
#include "client/flow/lobby/school_photo_manager.h"
#include "client/flow/lobby/selected_hero_card.h"
#include "client/flow/lobby/singleplayer.h"
#include "client/flow/match_screens/in_match_screens.h"
#include "client/flow/match_screens/settings_screen.h"
#include "client/flow/matchmaking/game_info.h"
#include "client/flow/matchmaking/matchmaking_overlay.h"
#include "client/flow/menu/menu_types.h"
#include "client/match/views/entity_bound_views.h"
#include "client/modes/room/botcount.h"
#include "platform/engine/animation/animator.h"
#include "platform/engine/animation/controller.h"
#include "platform/engine/data/component_type.h"
#include "platform/engine/data/field_table.h"
#include "platform/engine/data/template_library.h"

#include <utility>

namespace client {

/// The state of a running match: its screens belong to the match, so the menus show nothing here.
class InMatchBehavior : public engine::StateBehaviour {
public:
    // Enter and exit are a strict pair around one static switch, so the HUD stays shown for as
    // long as the animator remains in this state.
    void OnStateEnter(engine::Animator&, const engine::StateInfo&, int) override { InMatchHud::SetShown(true); }
    void OnStateExit(engine::Animator&, const engine::StateInfo&, int) override { InMatchHud::SetShown(false); }
};

void RegisterFlowComponents() {
    static bool registered = false;
    // The flag flips before any registration runs, so a repeated call returns here, even one made
    // from within the calls below.
    if (std::exchange(registered, true)) return;
    RegisterMenuTypes();
    // Hero models and ability demos shown in the menus carry the match's view components.
    RegisterEntityBoundViews();
    using engine::ComponentTypes;
    ComponentTypes::Register<UI::Loading>();
    ComponentTypes::Register<UI::LoadingGame>();
    ComponentTypes::Register<UI::Lobby>();
    ComponentTypes::Register<SchoolPhotoManager>();
    ComponentTypes::Register<CreateCardSprite>();
    ComponentTypes::Register<SelectedHeroCard>();
    ComponentTypes::Register<UI::GameInfo>();
    ComponentTypes::Register<UI::CustomGamesViewer>();
    ComponentTypes::Register<UI::LobbyRoomTemplate>();
    ComponentTypes::Register<UI::Room>();
    ComponentTypes::Register<UI::RoomPlayer>();
    ComponentTypes::Register<UI::Singleplayer>();
    ComponentTypes::Register<UI::SingleplayerScenarioTemplate>();
    ComponentTypes::Register<UI::InGameMenu>();
    ComponentTypes::Register<UI::DisconnectedMenu>();
    ComponentTypes::Register<UI::RegionChanger>();
    ComponentTypes::Register<UI::SettingsScreen>();
    ComponentTypes::Register<UI::CurrentRegionText>();
    ComponentTypes::Register<LeaveButton>();
    ComponentTypes::Register<InMatchHud>();
    ComponentTypes::Register<BadNetworkIndicator>();
    ComponentTypes::Register<Botcount>();
    ComponentTypes::Register<MatchmakingOverlay>();
    ComponentTypes::Register<BattleButton>();
    ComponentTypes::Register<EstimatedMatchmakingTime>();
    ComponentTypes::Register<PlayerLevel>();
    ComponentTypes::Register<MenuHeroManager>();
    ComponentTypes::Register<CharacterSpin>();
    using engine::StateBehaviourTypes;
    // Behaviours go into a registry separate from the components, so a new menu screen usually
    // needs a line in both lists: its component above and its state behaviour here.
    StateBehaviourTypes::Register<LoadingBehavior>();
    StateBehaviourTypes::Register<LoadingGameBehavior>();
    StateBehaviourTypes::Register<LobbyBehavior>();
    StateBehaviourTypes::Register<GameInfoBehavior>();
    StateBehaviourTypes::Register<CustomGamesViewerBehavior>();
    StateBehaviourTypes::Register<RoomBehavior>();
    StateBehaviourTypes::Register<SingleplayerBehavior>();
    StateBehaviourTypes::Register<InMatchBehavior>();
}

void RegisterMenuAnimators(const std::filesystem::path& contentFolder) {
    engine::TemplateLibrary library(contentFolder);
    // The file path is relative to the content folder. It both finds the document in the library
    // and is handed to the record reader along with it.
    const auto add = [&library](std::string name, const std::string& file) {
        engine::AnimatorControllers::Add(
            std::move(name),
            std::make_shared<engine::Controller>(engine::ReadRecord<engine::Controller>(library.Document(file), file)));
    };
    // The navigation graph is read unconditionally, while the folder of further animators below is
    // optional.
    add("menu_navigation", "menu/navigation.json");
    const std::filesystem::path folder = contentFolder / "menu" / "animators";
    // Iterating a directory that does not exist would throw, so content without this folder ends
    // here with just the navigation graph added.
    if (!std::filesystem::is_directory(folder)) return;
    // Subfolders are not searched, and files come in no particular order, so no controller here
    // may depend on another being added first. As an example, menu/animators/fade.json is added as
    // "fade", while fade.txt is skipped.
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().extension() == ".json")
            add(entry.path().stem().string(), "menu/animators/" + entry.path().filename().string());
}

} // namespace client
