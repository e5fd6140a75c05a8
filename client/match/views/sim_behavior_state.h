#pragma once

#include "client/foundation/singleton.h"
#include "client/match/views/entity_view_updater.h"
#include "sim/state/entity_ref.h"

#include <unordered_map>

namespace client {

/// Which entity carries each behaviour: views of a behaviour's state entity (a shield bubble, a hiding cue) read
/// the hero or object it belongs to through it. The map is rebuilt from the current frame on the first question
/// after each published frame, so frames in which nobody asks cost nothing.
class SimBehaviorState : public Singleton<SimBehaviorState> {
public:
    /// The hero or active object that holds `behavior`'s slot; none for a behaviour without one (on a static
    /// collider, or not among a hero's active effects).
    sim::EntityRef Parent(sim::EntityRef behavior);
    /// Forgets the map; the next question rebuilds it.
    void MarkDirty() { cacheDirty_ = true; }

protected:
    void OnEnable() override;
    void LateUpdate() override { cacheDirty_ = true; }

private:
    void Refresh();

    std::unordered_map<sim::EntityRef, sim::EntityRef, EntityRefHash> parents_;
    bool cacheDirty_ = true;
};

} // namespace client
