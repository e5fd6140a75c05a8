#pragma once

#include "client/flow/rooms/room_catalogue.h"
#include "platform/engine/scene/component.h"
#include "platform/engine/scene/handle.h"
#include "platform/engine/scene/object.h"
#include "platform/engine/widgets/widget.h"

#include <boost/describe.hpp>
#include <glm/glm.hpp>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace client {

/// The looks a hero model can wear.
enum class HeroMaterial : std::int32_t { GameDiffuse = 0, GameTransparent = 1, MenuDiffuse = 2, MenuTransparent = 3 };

/// Shows the player's hero as a model in the menu scene, idling, under `heroSpawnRoot`.
class MenuHeroManager : public engine::Component {
public:
    engine::Handle<engine::Object> heroSpawnRoot;
    glm::vec3 heroScale{1.0f};
    engine::Handle<engine::Object> background;
    BOOST_DESCRIBE_CLASS(MenuHeroManager, (), (heroSpawnRoot, heroScale, background, HideHero), (), ())

    /// Builds a hero's view object under `parent`; the match client's views install it. Without one a menu
    /// shows no model.
    using ViewFactory = std::function<engine::Object*(const RoomCatalogue::Hero& hero, engine::Object& parent)>;
    static void SetViewFactory(ViewFactory factory);

    /// Only with the backend ready: the given hero, or the selected one; nothing when the same hero already
    /// shows with the same material.
    void ShowHero(std::optional<RoomCatalogue::Hero> hero, HeroMaterial material);
    void HideHero();
    /// The hero of `id`, or the default hero for an empty or unknown id.
    static std::optional<RoomCatalogue::Hero> GetAssetFromId(std::string_view id);
    /// The shown hero jumps: its menu idle ends and its "Jump" is set (a trigger, or a bool held true), where its
    /// rig has them.
    void Jump();
    /// Takes the spawn point out of its parent, at unit scale, so that the hero stays when the parent goes.
    void DisconnectSpawn();
    /// The shown hero's id, or empty.
    const std::string& ShowingHeroId() const { return showingHero_; }
    engine::Object* HeroInstance() const { return heroInstance_.Get(); }

private:
    void DisplayHero(const RoomCatalogue::Hero& hero, HeroMaterial material);

    engine::Handle<engine::Object> heroInstance_;
    std::string showingHero_;
    HeroMaterial showingMaterial_ = HeroMaterial::MenuDiffuse;
};

class CharacterSpin;

/// A component that wants to hear of a short tap on a `CharacterSpin`.
class CharacterSpinPressedListener {
public:
    virtual ~CharacterSpinPressedListener() = default;
    /// "OnCharacterSpinPressed": the player tapped the hero.
    virtual void OnCharacterSpinPressed(CharacterSpin& spin) = 0;
};

/// Lets the player turn the hero with a finger or the mouse; it rests at a slow turn. Covers its rectangle. A
/// short tap that stays in place tells the components of `callbacks` that listen.
class CharacterSpin : public engine::Widget {
public:
    /// A tap ends within half this fraction of the smaller screen side from where it began.
    static constexpr float clickZoneDiameterPercentage = 0.1f;
    /// A tap lasts at most this many seconds.
    static constexpr float maxClickTime = 0.5f;
    static constexpr float defaultSpinSpeed = 10;
    static constexpr float spinHighDrag = 600;
    static constexpr float spinHighDragThresh = 1000;
    static constexpr float spinLowDrag = 300;
    static constexpr float dragBooster = 10;
    static constexpr float flickBooster = 0.5f;

    engine::Handle<engine::Object> spinTransform;
    std::vector<engine::Handle<engine::Object>> callbacks;
    BOOST_DESCRIBE_CLASS(CharacterSpin, (engine::Widget), (spinTransform, callbacks), (), ())

    float spinSpeed = 0;                 ///< Degrees per second.
    glm::vec2 lastPointerPosition{0.0f}; ///< Screen pixels: where the pressed pointer was at the last frame.

    void SetSpin(engine::Object* target);
    void ResetRotation();
    void Draw(engine::UiPainter&, const engine::WidgetPlace&) override {}
    bool TakesPointer() const override { return true; }
    bool DragsAtOnce() const override { return true; }
    void OnPointerDown(const engine::PointerEvent& event) override;
    void OnPointerUp(const engine::PointerEvent& event) override;
    void OnDrag(const engine::PointerEvent& event) override;

protected:
    void Start() override;
    void Update() override;

private:
    void Tapped();

    bool pressed_ = false;
    int pressedPointerId_ = 0;
    glm::vec2 pressedPosition_{0.0f};
    double pressedTime_ = 0;
    glm::vec2 pointerPosition_{0.0f}; ///< Screen pixels: where the pressed pointer is now.
    glm::quat startRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    bool startTaken_ = false; ///< `startRotation_` holds the target's authored rotation.
};

} // namespace client
