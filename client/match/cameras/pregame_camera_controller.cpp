/*
 * Runs the intro as a state machine advanced once per frame on unscaled time. Update waits in
 * Setup until the simulation's game rules are initialised, then builds the cards, works out the
 * pan's end points and stamps the start time. From there StageAt derives the stage from the
 * elapsed time, and the same frame shows that stage's part, moves the rig or camera and fades the
 * backdrop. SpawnHud lasts a single pass: it hands over to the mode, switches the rig off and
 * leaves the machine resting in Start. Subclasses supply the side names and may change which side
 * a card goes to.
 */
#include "client/match/cameras/pregame_camera_controller.h"

#include "client/assets/asset_db.h"
#include "client/assets/hero_client_data.h"
#include "client/match/cameras/camera_look_at.h"
#include "client/match/cameras/player_follow_camera.h"
#include "client/match/local_player_queries.h"
#include "client/match/mode_host.h"
#include "client/match/mode_presentation.h"
#include "client/match/sim_runner.h"
#include "client/match/views/content_views.h"
#include "platform/engine/animation/animator.h"
#include "platform/engine/data/component_type.h"
#include "platform/engine/data/template_library.h"
#include "platform/engine/scene_drawing/virtual_camera.h"
#include "platform/engine/widgets/image_view.h"
#include "platform/engine/widgets/text.h"
#include "platform/engine/world.h"
#include "platform/kit/assets/asset_registry.h"
#include "sim/game/characters/character_data.h"
#include "sim/game/minds/mind_data.h"
#include "sim/state/frame.h"
#include "sim/state/globals.h"

#include <algorithm>
#include <cmath>

namespace client {
namespace {

// Progress from 0 to 1, for example 1.5 of 6 seconds gives 0.25. A span without length counts as
// finished, so a duration of zero jumps to the end of its blend.
float Fraction(double part, double whole) {
    // Written as a negated comparison so that a NaN `whole` is caught too; `whole <= 0` would let
    // it through to the division.
    if (!(whole > 0) || !std::isfinite(part)) return 1;
    return static_cast<float>(std::clamp(part / whole, 0.0, 1.0));
}

/// "TeamDeathmatch" as "Team Deathmatch": asset names are joined words.
std::string Spaced(const std::string& name) {
    std::string spaced;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const auto c = static_cast<unsigned char>(name[i]);
        // A space goes in only where a capital follows a lower-case letter, so a run of capitals
        // stays together: "FFAMode" comes back unchanged. The casts matter because the character
        // functions are undefined for negative `char` values.
        if (i > 0 && std::isupper(c) && std::islower(static_cast<unsigned char>(name[i - 1]))) spaced += ' ';
        spaced += name[i];
    }
    return spaced;
}

/// The card the bake captured from a hero's model, for heroes without concept art.
std::string CapturedCardOf(const std::string& heroName) {
    // The file name uses the lower-cased asset name, so "Knight" gives "cards/card_knight.png".
    // Whether that file exists is not checked here.
    std::string file = "cards/card_";
    for (const char c : heroName) file += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return file + ".png";
}

std::string Capitalised(std::string text) {
    if (!text.empty()) text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    return text;
}

} // namespace

std::pair<PregameCameraController::Stage, float>
PregameCameraController::StageAt(float elapsed, float gameMode, float fighters, float lerp, float waiting) {
    const float durations[] = {gameMode, fighters, lerp, waiting};
    float t = std::isfinite(elapsed) ? elapsed : 0.0f;
    for (int s = 0; s < 4; ++s) {
        // A duration that is not finite counts as zero. As the next test is strict, a stage of
        // zero length is passed over and a time exactly on a boundary belongs to the later stage.
        const float d = std::isfinite(durations[s]) ? durations[s] : 0.0f;
        if (t < d) return {static_cast<Stage>(s + 1), t};
        t -= d;
    }
    return {Stage::SpawnHud, t};
}

PregameCameraController* PregameCameraController::Running(const engine::World& world) {
    return world.FindFirst<PregameCameraController>();
}

void PregameCameraController::OnCreate() {
    // Only direct children are searched for the rig, and both handles must be set before PlaceRig,
    // which does nothing without them.
    for (engine::Object* child : GetObject().Children())
        if (child->Name() == "CameraRig") cameraRig_ = child;
    if (engine::Object* rig = cameraRig_.Get()) cam_ = rig->GetComponentInChildren<engine::VirtualCamera>(true);
    // Until the match is set up the rig looks down on the arena's centre at the intro's angle, not at the horizon.
    PlaceRig(glm::vec3(0.0f));
}

// Unscaled time keeps the intro's pace when the game's time scale changes. It stays a double until
// a start time has been subtracted, so precision is not lost late in a long session.
double PregameCameraController::Now() const {
    return GetWorld().Clock().unscaledTime;
}

void PregameCameraController::Update() {
    // The clock drives only these four stages. Setup has no start time yet, and Start must stay
    // out of the range or the elapsed time would bring SpawnHud back and spawn the mode's objects
    // again.
    if (stage_ >= Stage::GameMode && stage_ <= Stage::Waiting) {
        const auto [stage, time] =
            StageAt(static_cast<float>(Now() - realtimeStart_), gameModeTime, fightersTime, lerpTime, waitingTime);
        stage_ = stage;
        timeInState_ = time;
    }
    ShowStageParts();
    switch (stage_) {
    case Stage::Setup: {
        // Polled every frame: until the runner has started, a frame exists and its rules are
        // initialised, the stage stays at Setup and nothing is built.
        SimRunner* runner = SimRunner::Default();
        sim::Frame* frame = sim::Frame::Current;
        if (runner == nullptr || !runner->GameStarted() || frame == nullptr || !frame->Global()->GameRules.Initialized)
            return;
        stage_ = Stage::GameMode;
        SetupCards();
        SetupLerp();
        // The backdrop's starting look is captured once, before any fading. The fade writes to the
        // same image, so reading the colour back each frame would compound it.
        preLerpAlpha_ = backgroundAlpha_;
        if (const engine::ImageView* back = background.Get()) preLerpColor = back->colour;
        // The stages count from here and the pan from the time SetupLerp took in this same update,
        // which is why the pan finishes as SpawnLerp does.
        realtimeStart_ = Now();
        PlaceRig(lerpStart_);
        // The call above the switch still saw Setup; this second one makes the title appear in
        // this frame instead of the next.
        ShowStageParts();
        return;
    }
    case Stage::GameMode:
        // The animator receives a countdown, so its value falls from the full stage time towards
        // zero.
        if (engine::Animator* anim = gameModeAnim.Get()) anim->SetFloat("timeRemaining", gameModeTime - timeInState_);
        break;
    case Stage::SpawnLerp:
        if (engine::Animator* anim = battleTextAnim.Get()) anim->SetFloat("timeRemaining", lerpTime - timeInState_);
        break;
    case Stage::SpawnHud:
        // Leaving the stage first makes this branch run once; later frames skip the clock and
        // reach the default case.
        stage_ = Stage::Start;
        ModePresentations::Running().SpawnObjects();
        if (engine::Object* rig = cameraRig_.Get()) rig->SetActive(false);
        return;
    default:
        break;
    }
    // One fraction covers all three stages, so the pan does not restart at a stage change. With
    // the default times it spans 6 seconds and stands at 0.75 after 4.5.
    if (stage_ >= Stage::GameMode && stage_ <= Stage::SpawnLerp)
        PlaceRig(glm::mix(lerpStart_, lerpEnd_, Fraction(Now() - lerpTimeStart_, lerpTimeTotal_)));
    engine::VirtualCamera* cam = cam_.Get();
    if (stage_ == Stage::Waiting) {
        // The target position is read anew each frame, so the glide still meets a game camera that
        // moves meanwhile. Only the position is blended; the rotation stays as PlaceRig last set
        // it.
        PlayerFollowCamera* follow = PlayerFollowCamera::Instance();
        if (follow != nullptr && cam != nullptr)
            cam->GetObject().SetPosition(
                glm::mix(preWaitPosition_, follow->GetObject().Position(), Fraction(timeInState_, waitingTime)));
        backgroundAlpha_ = 0;
    } else if (stage_ == Stage::SpawnLerp) {
        const float faded = Fraction(timeInState_, lerpTime);
        backgroundAlpha_ = preLerpAlpha_ * (1 - faded);
        // Only the alpha runs down to zero; red, green and blue keep their captured values.
        if (engine::ImageView* back = background.Get())
            back->colour = glm::mix(preLerpColor, glm::vec4(glm::vec3(preLerpColor), 0), faded);
        // Taken after PlaceRig has moved the camera in this frame, so the last value stored is
        // where the pan ended and where the glide begins.
        if (cam != nullptr) preWaitPosition_ = cam->GetObject().Position();
    }
}

void PregameCameraController::ShowStageParts() {
    // The current state is compared first, so SetActive is called on a change and not every frame.
    // Handles that no longer resolve are skipped.
    const auto show = [](const engine::Handle<engine::Object>& part, bool shown) {
        if (engine::Object* object = part.Get(); object != nullptr && object->ActiveSelf() != shown)
            object->SetActive(shown);
    };
    show(gameModeObj, stage_ == Stage::GameMode);
    show(teamsObj, stage_ == Stage::Teams);
    show(battleTextObj, stage_ == Stage::SpawnLerp);
}

// Pushes the stored names and colours into the labels, so SetupTeamNames has to run first. An
// empty name blanks its label.
void PregameCameraController::ShowTeamNames() {
    const auto write = [](const engine::Handle<engine::Text>& label, const std::string& text, glm::vec4 colour) {
        if (engine::Text* widget = label.Get()) {
            widget->text = text;
            widget->colour = colour;
        }
    };
    write(leftTeamText, leftTeamText_, leftTeamColour_);
    write(rightTeamText, rightTeamText_, rightTeamColour_);
}

void PregameCameraController::PlaceRig(glm::vec3 lookAt) {
    engine::Object* rig = cameraRig_.Get();
    engine::VirtualCamera* cam = cam_.Get();
    if (rig == nullptr || cam == nullptr) return;
    // A target that is not finite leaves the rig where it was instead of putting NaN into the
    // transforms.
    if (!std::isfinite(lookAt.x) || !std::isfinite(lookAt.y) || !std::isfinite(lookAt.z)) return;
    // The rig moves before the camera beneath it; moved last, the parent would carry the camera
    // away from its offset.
    rig->SetPosition(lookAt);
    engine::Object& camera = cam->GetObject();
    camera.SetPosition(lookAt + cameraOffset);
    // The view direction is the offset reversed: the default (-9, 14, 0) gives about (0.54, -0.84,
    // 0). The offset must not be zero, as it would then have no direction to normalise.
    const glm::vec3 forward = glm::normalize(-cameraOffset);
    camera.SetRotation(glm::quatLookAtLH(forward, glm::vec3(0, 1, 0)));
}

void PregameCameraController::SetupCards() {
    ModePresentation& mode = ModePresentations::Running();
    title_ = Spaced(mode.FriendlyName());
    description_ = mode.MenuDescription();
    if (engine::Text* text = gameModeTitleText.Get()) text->text = title_;
    if (engine::Text* text = gameModeDescriptionText.Get()) text->text = description_;
    // The virtual call fills the strings and the next one displays them. Both come before the
    // frame check, so titles and names appear even when there is no frame to take players from.
    SetupTeamNames();
    ShowTeamNames();
    cards_.clear();
    sim::Frame* frame = sim::Frame::Current;
    if (frame == nullptr) return;
    ModeHost* host = ModeHost::Get();
    kit::AssetRegistry* registry = kit::AssetRegistry::Active();
    auto minds = frame->GetAllMinds();
    while (minds.Next()) {
        sim::Mind* mind = minds.Current;
        // Without a registry, or with an id that is not a character, `hero` is null. The player
        // still gets a card, only without a hero name or captured picture.
        const auto* hero = dynamic_cast<const sim::CharacterData*>(
            registry != nullptr ? registry->ById(mind->Fields._CharacterTemplate._id) : nullptr);
        std::string heroName = hero != nullptr ? Capitalised(hero->Name()) : std::string();
        const auto* container = AssetDB::FindAsset<CharacterDataAsset>(hero);
        std::string art = container != nullptr ? container->uiProperties.conceptArt : std::string();
        // The fallback picture is built from the raw asset name, not from the capitalised or
        // display name used as text.
        if (art.empty() && hero != nullptr) art = CapturedCardOf(hero->Name());
        if (host != nullptr && hero != nullptr)
            if (auto look = host->Hero(hero); look && !look->displayName.empty()) heroName = look->displayName;
        std::string playerName = host != nullptr ? host->MindName(*mind) : std::string();
        // Comes after the display name has been looked up, so a player without a name is shown
        // under the hero's final name.
        if (playerName.empty()) playerName = heroName;
        const int teamIdx = mind->Fields.alignment.state.team.teamIdx;
        AssignCard(playerName, heroName, art, mode.PlayerColor(mind->GetRef()), ShouldCardAssignToLeft(teamIdx));
    }
}

void PregameCameraController::SetupLerp() {
    ModePresentation& mode = ModePresentations::Running();
    lerpStart_ = mode.CalculatePanStart();
    lerpEnd_ = mode.GetSpawnPosition();
    lerpTimeTotal_ = gameModeTime + fightersTime + lerpTime;
    lerpTimeStart_ = Now();
    // Pushes the start half as far again from the spawn point, lengthening the pan. A start at x =
    // 10 with the end at x = 4 becomes 4 + 1.5 * 6 = 13. `lerpEnd_` must already be set.
    lerpStart_ = lerpEnd_ + 1.5f * (lerpStart_ - lerpEnd_);
}

void PregameCameraController::AssignCard(const std::string& playerName, const std::string& heroName,
                                         const std::string& art, glm::vec4 colour, bool left) {
    // The record is stored before the widget is attempted, so `Cards()` lists the player even when
    // the side or the template is absent.
    cards_.push_back({playerName, heroName, colour, left});
    engine::Object* side = (left ? leftTeamCards : rightTeamCards).Get();
    if (side == nullptr || playerCardView.empty()) return;
    engine::Object& card = ContentTemplates().Instantiate(GetWorld(), playerCardView, side);
    // Clears the template's own placement, leaving the position to the side object it hangs under.
    card.local.position = glm::vec3(0.0f);
    card.local.rotation = glm::quat(1, 0, 0, 0);
    cardObjects_.emplace_back(&card);
    if (auto* name = card.GetComponentInChildren<engine::Text>(true)) name->text = playerName;
    // The picture goes to the card's "Art" image (its own image without one); its "Edge" takes the player's colour.
    engine::ImageView* picture = card.GetComponent<engine::ImageView>();
    for (engine::Object* child : card.Children()) {
        auto* image = child->GetComponent<engine::ImageView>();
        if (image == nullptr) continue;
        if (child->Name() == "Art") picture = image;
        if (child->Name() == "Edge") image->colour = colour;
    }
    if (picture != nullptr) picture->source = art;
}

void TeamModePregameCameraController::SetupTeamNames() {
    leftTeamText_ = "Team " + leftTeam.teamName;
    leftTeamColour_ = leftTeam.color;
    rightTeamText_ = "Team " + rightTeam.teamName;
    rightTeamColour_ = rightTeam.color;
}

void FFAModePregameCameraController::SetupTeamNames() {
    // Takes the name as it stands, without the "Team " prefix that the two-team version adds.
    leftTeamText_ = ffaTeam.teamName;
    leftTeamColour_ = ffaTeam.color;
    // An empty string blanks the right label; its colour is left alone because nothing is drawn
    // with it.
    rightTeamText_.clear();
}

void RegisterPregameIntro() {
    // The initialiser of a function-local static runs once, so repeated calls do not register the
    // types again.
    static const bool registered = [] {
        engine::ComponentTypes::Register<TeamModePregameCameraController>();
        engine::ComponentTypes::Register<FFAModePregameCameraController>();
        engine::ComponentTypes::Register<CameraLookAt>();
        return true;
    }();
    static_cast<void>(registered);
}

} // namespace client
