#include "sim/game/minds/mind_data.h"

#include "sim/game/world/linked_asset.h"
#include "sim/state/frame.h"

namespace sim {

void MindData::InitializeAbilitiesFromList(Mind* mind, const std::vector<AbilityDataLink>& abilities) {
    for (int i = 0; i < MindFields::abilitiesOnSpawnSize; ++i) {
        const auto index = static_cast<std::size_t>(i);
        mind->Fields.abilitiesOnSpawnAt(i)->_id = index < abilities.size() ? Heroes::AbilityId(abilities[index]) : 0;
    }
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
