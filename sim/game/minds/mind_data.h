#pragma once

#include "platform/kit/assets/asset.h"
#include "sim/state/asset_types.h"
#include "sim/state/entities.h"

#include <boost/describe.hpp>

#include <vector>

/// The controllers of heroes. A mind entity names its controller asset; the asset holds no match state and reads
/// and writes the mind's `MindState`, so that every decision rolls back with the frame.
namespace sim {

class MindData : public kit::Asset {
public:
    using kit::Asset::Asset;

    /// The hero's input of this tick, from a copy of the state.
    [[nodiscard]] virtual InputStruct GetInput(MindState state) const = 0;
    /// The mind's hero as the state records it.
    [[nodiscard]] virtual EntityRefCharacter Character(MindState state) const = 0;
    /// Once each time the mind's hero spawns, after its abilities, inputs and mind are set.
    virtual void InitCharacter(sim::Character* character, MindState& state) const = 0;
    /// Once per tick.
    virtual void Update(Mind* mind) const = 0;
    /// Fills the spawn abilities; bots also choose a hero when the mind has none.
    virtual void InitializeLoadout(Mind* mind) const = 0;

    /// The spawn abilities from up to four links, the rest empty; a link that names no asset is an empty slot and
    /// links past the fourth are ignored.
    static void InitializeAbilitiesFromList(Mind* mind, const std::vector<AbilityDataLink>& abilities);
    /// The loadout of every bot: when the mind has no hero, one drawn on the game's generator from the match's bot
    /// loadouts (the draw is made even when the list is empty, which leaves the mind without a hero); then that
    /// hero's initial abilities.
    static void InitializeBotLoadout(Mind* mind);
};

BOOST_DESCRIBE_STRUCT(MindData, (), ())

/// The operations of a mind entity.
namespace MindOps {
/// The controller asset; null for none or for an id that names no mind asset.
[[nodiscard]] MindData* Template(const Mind* mind);
void SetTemplate(Mind* mind, const MindData* data);
/// Writes the hero's id, or 0 for none.
void SetCharacterTemplate(Mind* mind, const kit::Asset* hero);
/// The hero's input through the controller; all zero without a controller.
[[nodiscard]] InputStruct GetInput(const Mind* mind);
/// The live hero of the mind in `Frame::Current`, or null.
[[nodiscard]] sim::Character* Character(const Mind* mind);
/// The controller's loadout step; nothing without a controller.
void InitializeLoadout(Mind* mind);
/// True when the controller is a T.
template <class T>
[[nodiscard]] bool TemplateIs(const Mind* mind) {
    return dynamic_cast<const T*>(Template(mind)) != nullptr;
}
} // namespace MindOps

/// The hero assets that minds name. A hero link that names no hero, or an asset of another type, is no hero.
namespace Heroes {
[[nodiscard]] const kit::Asset* Find(const CharacterDataLink& link);
/// The hero's initial abilities; empty for no hero.
[[nodiscard]] std::vector<AbilityDataLink> InitialAbilities(AssetRef<CharacterData> hero);
/// The ability asset id of a link; 0 for none or for an asset that is not an ability.
[[nodiscard]] std::int32_t AbilityId(const AbilityDataLink& link);
/// The same, checked first against `known`, the id that the link gave before: while the asset of that id has the
/// link's GUID the answer is known without looking the GUID up (a player's mind sets its loadout in every tick).
[[nodiscard]] std::int32_t AbilityId(const AbilityDataLink& link, std::int32_t known);
} // namespace Heroes

} // namespace sim
