#pragma once

#include "client/foundation/with_diff.h"
#include "client/match/lazy_get_component.h"
#include "client/match/sim_runner.h"
#include "client/match/views/character_material_swapper.h"
#include "platform/engine/scene/handle.h"
#include "platform/engine/scene/scene_fwd.h"
#include "platform/engine/scene_drawing/scene_drawing_fwd.h"
#include "platform/kit/events/handler_list.h"
#include "sim/state/entities.h"

#include <glm/glm.hpp>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace kit {
class Asset;
}

namespace engine {
class Animator;
} // namespace engine

namespace client {

class AbilityAnimationData;
class CharacterIndicator;
class CharacterOverlay;
class EntityViewRoot;
class LocalAbilityIndicator;
class ShowHide;

/// The view of one hero. Every frame it reads the hero from the predicted frame and drives the model's
/// animator (float "speed", bool "dead", triggers "hit", "revive"; the ability animations by cross-fades from the
/// hero's `AbilityAnimationData`, or by the triggers "ability0".."ability3" for a hero without one), hides the hero in
/// brushes and while hiding, tints it in its player colour, flashes it red on a verified hit, and for the local
/// hero shows the ground marker and the aiming preview. When the hero is destroyed the view stays behind as a
/// corpse for `corpseLifetimeInSeconds`. The view builds its world UI (`worldUIView`: the canvas above the hero
/// with its name, health and progress rings) when it starts, and every frame names and colours it, holds an ally's
/// on screen and hides it while the hero is dead or unseen.
class CharacterManager : public SimCallbackBehaviour {
public:
    enum class Visibility : std::int32_t { Invisible = 0, InBrush = 1, Visible = 2, NotHidden = 3 };

    float corpseLifetimeInSeconds = 2;
    float hitStunTime = 0.2f;
    float hitFlashTime = 0.3f;
    bool useLocalPlayerColor = false;
    glm::vec4 localPlayerColor{1.0f};
    /// The player colour is given to `colorableRenderers` once, when set.
    bool applyColorDynamically = true;
    /// The template built under the view when it starts: the world UI over the hero. Empty: none.
    std::string worldUIView = "hud/top_canvas.json";

    /// The lower of the brush and the effect visibility of a hero for the focused (else local) viewer.
    static Visibility GetCurrentVisibility(sim::Character* character);
    static Visibility BrushVisibility(sim::Character* character);
    static Visibility EffectVisibility(sim::Character* character);
    /// On layer 0, whether the state being faded to (else the current one) is another than `stateHash`.
    static bool ShouldFadeTo(const engine::Animator& animator, std::uint32_t stateHash);
    /// Whether the hero is controlled by a player of this client.
    static bool IsLocalCharacter(sim::Character* character);
    [[nodiscard]] glm::vec4 GetColor(sim::Character* character) const;

    void SetJumping(bool jumping);
    void SetLoserAnim(bool lost);
    void SetIdleBob(bool idleBob);

    [[nodiscard]] LocalAbilityIndicator* Indicator() const { return activeAbilityIndicatorInstance.Get(); }

protected:
    void OnCreate() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnDestroy() override;
    /// After each simulation step: the animator takes the new ability states at once, without advancing time.
    void OnSimulateFinished(SimRunner& runner) override;

private:
    /// Writes an animator parameter when the hero's animator has it (a non-finite float as 0).
    void SetAnimatorBool(std::string_view name, bool value);
    void SetAnimatorFloat(std::string_view name, float value);
    /// "FractionOfRevived" from the first resurrection point holding this hero; unchanged when none does.
    void ReviveProgress();

    sim::Character* Hero();
    EntityViewRoot* Root();
    void SwapMaterials(HeroMaterials::Type type);
    void OnDestroyedInSim(const sim::EventCharacterDestroyed& event);
    void HitStun(float frameTime);
    void UpdateAnimator(sim::Character* hero, float frameTime);
    void AnimateAbilities(sim::Character* hero, float frameTime);
    void TriggerAbilities(sim::Character* hero);
    const AbilityAnimationData* AnimationData(sim::Character* hero);
    /// Once per ordered pair of ability states for the whole run.
    static void WarnAboutOverlappingAnimations(const kit::Asset& first, const kit::Asset& second);
    /// The pairs of ability states already told, by GUID: each match loads its assets anew, and a pair is told
    /// once for the whole run. Shared by every hero view.
    inline static std::map<std::string, std::set<std::string>> WarnAboutOverlappingAnimations_duplicatesCache;
    void BrushHiding(sim::Character* hero);
    void ShowBody(bool shown);
    void AimingPreview(sim::Character* hero);
    void LocalMarker(sim::Character* hero);
    void ColorStep(sim::Character* hero);
    /// Names, colours and places the world UI over a living hero that the viewer can see; hides it otherwise.
    void OverlayStep(sim::Character* hero);

    LazyGetComponent<CharacterOverlay> topCanvasUpdater = LazyGetComponent<CharacterOverlay>::InChildren(true);
    LazyGetComponent<CharacterIndicator> indicator = LazyGetComponent<CharacterIndicator>::InChildren(true);
    LazyGetComponent<EntityViewRoot> entityViewRoot = LazyGetComponent<EntityViewRoot>::InSiblings();
    LazyGetComponent<ShowHide> showHide = LazyGetComponent<ShowHide>::InSiblings();
    /// The renderers that take the player colour: those of the objects named "Team".
    std::vector<engine::Handle<engine::MeshRenderer>> colorableRenderers;
    engine::Handle<engine::Animator> animator;
    std::vector<engine::Handle<CharacterMaterialSwapper>> materialSwappers;
    engine::Handle<LocalAbilityIndicator> activeAbilityIndicatorInstance;
    /// The graph state whose aiming preview is shown, by asset id; 0 for none.
    std::int32_t activeAbilityIndicator = 0;
    /// The body's position while it lives, and its step since the last frame (zero across a gap).
    WithDiff<std::optional<glm::vec3>, glm::vec3> characterPosition_{
        [](const std::optional<glm::vec3>& previous, const std::optional<glm::vec3>& next) {
            return previous && next ? *next - *previous : glm::vec3(0);
        }};
    std::optional<float> secondsSinceDestroyedInSim;
    bool died = false;
    bool dead_ = false;
    bool colorHasUpdated = false;
    bool bodyShown_ = true;
    float animatorPauseTimeSeconds_ = 0;
    float animatorFlashTimeSeconds_ = 0;
    std::array<bool, 4> abilityActive_{};
    /// The hero's ability animation table, found from its body's view on the first living frame.
    std::shared_ptr<const AbilityAnimationData> avatarAnimationData;
    bool animationDataLooked_ = false;
    std::vector<kit::Subscription> events_;
    /// The mind whose name the world UI shows, so that the name is looked up only when it changes.
    sim::EntityRefMind overlayMind_;
};

} // namespace client
