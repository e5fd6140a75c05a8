#pragma once

#include "sim/state/entities.h"

#include <optional>

namespace engine {
class Object;
}

namespace client {

class AbilityDataAsset;

/// Who the local player is in the running match. Every query reads `sim::Frame::Current` (the predicted frame
/// outside the tick) and walks the whole chain again; nothing is cached. Missing parts give none or null.
class LocalPlayerQueries {
public:
    /// The local player's slot; none while no game runs. With several local players, logs "More than one local
    /// player found" and gives the first.
    static std::optional<std::int32_t> LocalPlayer();
    static sim::Mind* LocalMind();
    static sim::Character* LocalCharacter();
    /// The view object of the local character, or null.
    static engine::Object* LocalPlayerViewObject();
    /// The client container of the ability in the local character's slot of the active scheme's selected input,
    /// or null (no character, an input beyond the four ability slots, an empty slot).
    static const AbilityDataAsset* CurrentAbility();
    /// True when the local character exists with health above zero.
    static bool IsAlive();
    /// The mind followed by the follow camera on the virtual camera that the main camera shows now; null while
    /// another camera (the intro, a sweep) is live.
    static sim::Mind* GetFocusedMind();
    /// Health above zero; false for null or a character without health.
    static bool HasHealth(sim::Character* character);
};

} // namespace client
