/*
 * Fills a mind's loadout and forwards calls on a mind to its controller asset. The forwarding
 * calls look the template up each time and fall back to null, zero input or no action when there
 * is none.
 */
#include "sim/game/minds/mind_data.h"

#include "sim/game/world/linked_asset.h"
#include "sim/game/world/match_frame.h"
#include "sim/state/frame.h"

namespace sim {

void MindData::InitializeAbilitiesFromList(Mind* mind, const std::vector<AbilityDataLink>& abilities) {
    for (int i = 0; i < MindFields::abilitiesOnSpawnSize; ++i) {
        const auto index = static_cast<std::size_t>(i);
        auto& slot = mind->Fields.abilitiesOnSpawnAt(i)->_id;
        // The old id in the slot is passed on as the known one, which can spare a GUID lookup.
        // Slots past the list are zeroed: two links go to slots 0 and 1, and slots 2 and 3 are
        // cleared.
        slot = index < abilities.size() ? Heroes::AbilityId(abilities[index], slot) : 0;
    }
}

void MindData::InitializeBotLoadout(Mind* mind) {
    if (mind->Fields._CharacterTemplate._id == 0) {
        const auto* config = CurrentFrame().RuntimeConfig();
        const auto count = config != nullptr ? static_cast<std::int32_t>(config->botLoadouts.size()) : 0;
        const std::int32_t pick = CurrentFrame().Global()->Rand.BiasedBetween(0, count);
        if (count > 0)
            MindOps::SetCharacterTemplate(mind, Heroes::Find(config->botLoadouts[static_cast<std::size_t>(pick)]));
    }
    // Runs once the hero is settled, and also for a mind that already had one. Without a hero the
    // list is empty, which clears all four slots.
    InitializeAbilitiesFromList(mind, Heroes::InitialAbilities(mind->Fields._CharacterTemplate));
}

namespace MindOps {

MindData* Template(const Mind* mind) {
    return mind != nullptr ? ReferencedAsset(mind->Fields._Template) : nullptr;
}

void SetTemplate(Mind* mind, const MindData* data) {
    mind->Fields._Template.SetAsset(data);
}

void SetCharacterTemplate(Mind* mind, const kit::Asset* hero) {
    mind->Fields._CharacterTemplate._id = hero != nullptr ? hero->Id() : 0;
}

InputStruct GetInput(const Mind* mind) {
    const MindData* data = Template(mind);
    return data != nullptr ? data->GetInput(mind->Fields.State) : InputStruct{};
}

sim::Character* Character(const Mind* mind) {
    const MindData* data = Template(mind);
    if (data == nullptr || Frame::Current == nullptr) return nullptr;
    return Frame::Current->GetCharacter(data->Character(mind->Fields.State));
}

void InitializeLoadout(Mind* mind) {
    if (const MindData* data = Template(mind)) data->InitializeLoadout(mind);
}

} // namespace MindOps

} // namespace sim
