#pragma once

#include "platform/engine/scene/component.h"
#include "platform/engine/scene/handle.h"
#include "platform/engine/scene/scene_fwd.h"
#include "platform/engine/scene_drawing/scene_drawing_fwd.h"

#include <boost/describe.hpp>
#include <glm/glm.hpp>

#include <string>
#include <vector>

namespace engine {
class Animator;
class ImageView;
class Text;
} // namespace engine

namespace client {

/// The match's introduction before play: the mode's title and description, then one card per player on two
/// sides, then a "battle" banner while the rig pans down to the local player's spawn point, then a glide of the
/// intro camera onto the game camera; then the mode spawns its start-of-match objects and the rig switches off.
/// The stages run on real time. The title, the team names and the cards are widgets of its template, each stage's
/// part shown only in its stage, and every player's card a new `playerCardView` under the side it belongs to; the
/// rig is the child "CameraRig" with a virtual camera that outranks the game camera while it is on.
class PregameCameraController : public engine::Component {
public:
    enum class Stage : std::int32_t {
        Setup = 0,
        GameMode = 1,
        Teams = 2,
        SpawnLerp = 3,
        Waiting = 4,
        SpawnHud = 5,
        Start = 6
    };
    /// One player's card.
    struct Card {
        std::string playerName;
        std::string heroName;
        glm::vec4 colour{1.0f};
        bool left = true;
    };
    /// The look of one side.
    struct Team {
        std::string teamName;
        glm::vec4 color{1.0f};
    };

    float gameModeTime = 2;   ///< Seconds of the mode title.
    float fightersTime = 3;   ///< Seconds of the cards.
    float lerpTime = 1;       ///< Seconds of the battle banner and the rest of the pan.
    float waitingTime = 0.5f; ///< Seconds of the glide onto the game camera.
    Team ffaTeam{"Everyone for themselves", {1.0f, 0.82f, 0.4f, 1.0f}};
    Team leftTeam{"Blue", {0.25f, 0.55f, 0.98f, 1.0f}};
    Team rightTeam{"Red", {0.95f, 0.33f, 0.30f, 1.0f}};
    /// Where the intro camera stands relative to the point it looks at.
    glm::vec3 cameraOffset{-9, 14, 0};
    engine::Handle<engine::Animator> gameModeAnim;   ///< Gets "timeRemaining" while the title shows.
    engine::Handle<engine::Animator> battleTextAnim; ///< Gets "timeRemaining" while the banner shows.
    engine::Handle<engine::Object> gameModeObj;      ///< Shown only in `GameMode`.
    engine::Handle<engine::Object> teamsObj;         ///< Shown only in `Teams`.
    engine::Handle<engine::Object> battleTextObj;    ///< Shown only in `SpawnLerp`.
    engine::Handle<engine::Object> leftTeamCards;    ///< Receives the cards of the left side.
    engine::Handle<engine::Object> rightTeamCards;   ///< Receives the cards of the right side.
    engine::Handle<engine::Object> lerpTarget;       ///< Where the pan is aimed, for the editor's eye only.
    engine::Handle<engine::ImageView> background;    ///< Fades out while the banner shows.
    engine::Handle<engine::Text> leftTeamText;
    engine::Handle<engine::Text> rightTeamText;
    /// A player card's template file (relative to the content folder): an image, which shows the hero's art, with
    /// the player's name as its first text below it.
    std::string playerCardView;
    engine::Handle<engine::Text> gameModeTitleText;
    engine::Handle<engine::Text> gameModeDescriptionText;
    float initialSpinSpeed = 30;  ///< Degrees a second of the rig's opening turn; authored only.
    float zoomOutSpeed = 0;       ///< Metres a second of the rig's pull-back; authored only.
    glm::vec4 preLerpColor{0.0f}; ///< The backdrop's colour when the banner began, which it fades out from.
    BOOST_DESCRIBE_CLASS(PregameCameraController, (),
                         (gameModeTime, fightersTime, lerpTime, waitingTime, cameraOffset, gameModeAnim, battleTextAnim,
                          gameModeObj, teamsObj, battleTextObj, leftTeamCards, rightTeamCards, lerpTarget, background,
                          leftTeamText, rightTeamText, playerCardView, gameModeTitleText, gameModeDescriptionText,
                          initialSpinSpeed, zoomOutSpeed, preLerpColor),
                         (), ())

    [[nodiscard]] Stage CurrentStage() const { return stage_; }
    [[nodiscard]] float TimeInState() const { return timeInState_; }
    [[nodiscard]] const std::vector<Card>& Cards() const { return cards_; }
    [[nodiscard]] const std::string& Title() const { return title_; }
    [[nodiscard]] const std::string& Description() const { return description_; }
    [[nodiscard]] const std::string& LeftTeamText() const { return leftTeamText_; }
    [[nodiscard]] const std::string& RightTeamText() const { return rightTeamText_; }
    [[nodiscard]] glm::vec4 LeftTeamColour() const { return leftTeamColour_; }
    [[nodiscard]] glm::vec4 RightTeamColour() const { return rightTeamColour_; }
    /// The card objects made so far, in the order of `Cards()`.
    [[nodiscard]] const std::vector<engine::Handle<engine::Object>>& CardObjects() const { return cardObjects_; }
    /// The stage and seconds into it `elapsed` real seconds after set-up, for these durations.
    static std::pair<Stage, float> StageAt(float elapsed, float gameMode, float fighters, float lerp, float waiting);
    /// The running intro of the scene, or null.
    static PregameCameraController* Running(const engine::World& world);

protected:
    void OnCreate() override;
    void Update() override;

    /// Fills the two side names; the base leaves them empty.
    virtual void SetupTeamNames() {}
    /// Whether the player of this alignment value goes on the left.
    virtual bool ShouldCardAssignToLeft(int teamIdx) const { return teamIdx == 0; }
    void SetupCards();
    void SetupLerp();
    /// Makes the card of one player under its side: the hero's art (`art`, a picture file of the content) and the
    /// player's name, edged in the player's colour.
    void AssignCard(const std::string& playerName, const std::string& heroName, const std::string& art,
                    glm::vec4 colour, bool left);

    std::string leftTeamText_;
    std::string rightTeamText_;
    glm::vec4 leftTeamColour_{1.0f};
    glm::vec4 rightTeamColour_{1.0f};

private:
    [[nodiscard]] double Now() const;
    void PlaceRig(glm::vec3 lookAt);
    void ShowStageParts();
    void ShowTeamNames();

    Stage stage_ = Stage::Setup;
    float timeInState_ = 0;
    std::vector<Card> cards_;
    std::string title_;
    std::string description_;
    float backgroundAlpha_ = 1;
    float preLerpAlpha_ = 1;
    std::vector<engine::Handle<engine::Object>> cardObjects_;
    glm::vec3 lerpStart_{0.0f};
    glm::vec3 lerpEnd_{0.0f};
    double lerpTimeStart_ = 0;
    float lerpTimeTotal_ = 0;
    double realtimeStart_ = 0;
    glm::vec3 preWaitPosition_{0.0f};
    engine::Handle<engine::Object> cameraRig_;
    engine::Handle<engine::VirtualCamera> cam_;
};

/// The intro of a mode with two named teams: each side shows "Team " and its team's name in its colour.
class TeamModePregameCameraController final : public PregameCameraController {
public:
    BOOST_DESCRIBE_CLASS(TeamModePregameCameraController, (PregameCameraController), (), (), ())

protected:
    void SetupTeamNames() override;
};

/// The intro of a free-for-all mode: one named side; cards alternate left and right by the alignment's parity.
class FFAModePregameCameraController final : public PregameCameraController {
public:
    BOOST_DESCRIBE_CLASS(FFAModePregameCameraController, (PregameCameraController), (), (), ())

protected:
    void SetupTeamNames() override;
    [[nodiscard]] bool ShouldCardAssignToLeft(int teamIdx) const override { return teamIdx % 2 == 0; }
};

/// Registers the intro's components for its templates.
void RegisterPregameIntro();

} // namespace client
