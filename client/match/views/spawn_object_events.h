#pragma once

#include "platform/engine/scene/component.h"
#include "platform/kit/events/handler_list.h"
#include "sim/state/asset_types.h"
#include "sim/state/events.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace sim {
class SpawnObject;
}

namespace client {

/// Plays the cosmetic views of abilities that are not entities: where an ability's object ends, its impact view
/// (`effects/<ability>_impact`, or the spawn effect's own destroy view); where a hero enters an ability state from a
/// verified frame, the spawn effects' cast views (and the ability's own view when nothing else shows it); and when
/// an ability that spawns nothing ends, its impact view on the hero. Each view is given an `Effect` lifetime.
class SpawnObjectEvents : public engine::Component {
public:
    /// Makes a view from its template file (relative to the content folder) at a world pose; null when the file is
    /// missing. The scene gives the template library; tests may give their own.
    using ViewMaker = std::function<engine::Object*(const std::string& file, glm::vec3 position, glm::quat rotation)>;
    ViewMaker makeView;

    /// Spawns the cast views of the spawn effects in `effects` for `caster`, placed from the verified frame.
    void SpawnSyncedViews(sim::EntityRefCharacter caster, const std::vector<sim::AbilityEffectDataLink>& effects);
    /// The impact view's file of the object an effect spawns, or empty.
    static std::string ImpactViewOf(const sim::SpawnObject& spawn);
    /// The template maker over the content folder.
    static ViewMaker ContentViews(const std::filesystem::path& folder);

    [[nodiscard]] int ViewsSpawned() const { return spawned_; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnAbilityEnteredState(const sim::EventAbilityEnteredState& event);
    void OnActiveObjectDestroyed(const sim::EventActiveObjectDestroyed& event);
    engine::Object* Make(const std::string& file, glm::vec3 position, glm::quat rotation);

    std::vector<kit::Subscription> events_;
    int spawned_ = 0;
};

} // namespace client
