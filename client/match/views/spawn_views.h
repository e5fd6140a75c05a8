#pragma once

#include "platform/engine/scene/component.h"
#include "platform/engine/scene/handle.h"
#include "platform/engine/scene/scene_fwd.h"
#include "platform/engine/scene_drawing/scene_drawing_fwd.h"
#include "platform/kit/events/handler_list.h"
#include "sim/state/entity_ref.h"
#include "sim/state/events.h"

#include <boost/describe.hpp>
#include <glm/glm.hpp>

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace client {

class CircleFillIndicator;

class EntityViewRoot;
class SpawnEffect;

/// The view of a pending respawn: a spawn effect in the player's colour that peaks exactly when the hero appears.
/// When the hero is created the view leaves the entity view updater, so that the pending spawn's removal does not
/// cut the effect short, and goes once the effect has run its period.
class ImpendingSpawnView : public engine::Component {
public:
    /// The effect's template file (relative to the content folder), made as a child of the view; without one the
    /// view's own `SpawnEffect` plays.
    std::string spawnEffectView;
    BOOST_DESCRIBE_CLASS(ImpendingSpawnView, (), (spawnEffectView), (), ())

    /// Where in its run the effect should be: before the spawn, the peak minus the seconds left; after, the peak
    /// plus the seconds since.
    [[nodiscard]] float TimeSinceStartOfEffect() const;
    [[nodiscard]] bool Initialized() const { return initialized_; }
    [[nodiscard]] sim::EntityRefMind Mind() const { return mind_; }
    /// Leaves the view updater and arranges the end of the effect.
    void UnregisterFromViewUpdater();

protected:
    void Start() override;
    void Update() override;
    void OnDisable() override;

private:
    /// Whether the pending spawn this view shows is still in the current frame.
    [[nodiscard]] bool SpawnExists() const;

    engine::Handle<EntityViewRoot> root_;
    engine::Handle<SpawnEffect> spawnEffect_;
    bool unregisteredView_ = false;
    std::optional<float> unregisteredTime_;
    sim::EntityRefMind mind_;
    bool initialized_ = false;
    std::vector<kit::Subscription> events_;
};

/// The view of a resurrection point: tinted in the dead player's colour, with its ally-only part shown to the
/// dead player's allies while nobody is reviving; a revive completed on a verified frame plays the spawn effect at the
/// point.
class ResurrectionPointView : public engine::Component {
public:
    enum class ShouldShow : std::int32_t { Yes = 0, No = 1, DontChange = 2 };

    std::string spawnEffectView; ///< The revive effect's template file, relative to the content folder.
    engine::Handle<engine::Object> onlyShowToAllies;                 ///< Shown while nobody is reviving; may be empty.
    std::vector<engine::Handle<engine::MeshRenderer>> imagesToColor; ///< Tinted in the dead player's colour.
    BOOST_DESCRIBE_CLASS(ResurrectionPointView, (), (spawnEffectView, onlyShowToAllies, imagesToColor), (), ())

    /// Whether the revive handler has been installed; it stays for the rest of the run.
    static inline bool globalInitialized = false;
    /// The effect the revive handler plays: the `spawnEffectView` of the first view that was enabled.
    static inline std::string globalSpawnEffectView;
    /// Plays the revive effect for a revive completed on a verified frame: at the point, in the dead player's
    /// colour, from its peak; nothing on other frames or without an effect.
    static void OnReviveCompleted(const sim::EventReviveCompleted& event);

    /// The views enabled now.
    static const std::set<ResurrectionPointView*>& All();
    [[nodiscard]] sim::EntityRefResurrectionPoint EntityRef() const;
    /// Whether some hero is activating the point in the current frame.
    [[nodiscard]] bool ReviveInProgress() const;
    [[nodiscard]] ShouldShow ShouldShowAllySpecificParts() const;
    /// How far (0 to 1) the revive on the point has come in the current frame; none without a point, a runner or
    /// anybody reviving.
    [[nodiscard]] std::optional<float> ActivationRatio() const;
    /// The hero whose revive the point holds; none without a point in the current frame.
    [[nodiscard]] sim::EntityRef WhoDied() const;

protected:
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;

private:
    void ShowProgress();
    /// Shows, hides or leaves the ally part as `show` says.
    void ShowAllyPart(ShouldShow show);

    engine::Handle<EntityViewRoot> root_;
    engine::Handle<CircleFillIndicator> progress_;
};

/// Registers the two views for the view templates.
void RegisterSpawnViews();

} // namespace client
