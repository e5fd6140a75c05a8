/*
 * Lets the local player's ability slots be changed from dropdowns while a match runs. Showing the
 * screen builds two parallel lists, GUIDs and labels, rebuilds one dropdown per slot and selects
 * what the current frame holds. A pick travels back as an index into the GUID list, which
 * ChooseAbility turns into a changed copy of the join data for the match runner. The frame's own
 * data is only read here, so the runner is the one way a change gets in.
 */
#include "client/services/admin/ability_selection.h"

#include "client/assets/hero_client_data.h"
#include "client/match/local_player_queries.h"
#include "client/match/sim_runner.h"
#include "platform/engine/data/instantiate.h"
#include "platform/engine/scene/object.h"
#include "sim/state/frame.h"
#include "sim/state/runtime_config.h"

#include <algorithm>
#include <stdexcept>

namespace client::UI {

std::vector<std::string> AbilitySelection::Choices(const std::vector<const AbilityDataAsset*>& abilities) {
    // The empty entry must stay at index 0, matching "Nothing" in Labels: a dropdown reports only
    // an index, and that index is looked up in this list.
    std::vector<std::string> choices{""};
    for (const AbilityDataAsset* ability : abilities) choices.push_back(ability->AssetObject().Guid());
    return choices;
}

std::vector<std::string> AbilitySelection::Labels(const std::vector<const AbilityDataAsset*>& abilities) {
    std::vector<std::string> labels{"Nothing"};
    for (const AbilityDataAsset* ability : abilities) labels.push_back(ability->Name());
    return labels;
}

int AbilitySelection::ChoiceOf(const std::vector<std::string>& choices, const std::optional<std::string>& slotAbility) {
    // A slot without an ability becomes the empty string, which finds entry 0 by the ordinary
    // search.
    const std::string wanted = slotAbility.value_or("");
    const auto found = std::ranges::find(choices, wanted);
    return found == choices.end() ? 0 : static_cast<int>(found - choices.begin());
}

std::shared_ptr<sim::RuntimePlayer> AbilitySelection::WithAbility(const sim::RuntimePlayer& player, int abilitySlotIdx,
                                                                  const std::string& ability) {
    // Checked before the cast below, where a negative index would turn into a huge unsigned one.
    if (abilitySlotIdx < 0 || abilitySlotIdx >= SlotCount)
        throw std::out_of_range("No ability slot " + std::to_string(abilitySlotIdx));
    std::shared_ptr<sim::RuntimePlayer> copy = player.Clone();
    const auto slot = static_cast<std::size_t>(abilitySlotIdx);
    // Loadouts may be shorter than the slot asked for. With one ability and slot 2, the list grows
    // to three entries and slot 1 is left with a default link.
    if (copy->abilities.size() <= slot) copy->abilities.resize(slot + 1);
    copy->abilities[slot] = ability.empty() ? sim::Link<sim::AbilityData>{} : sim::Link<sim::AbilityData>{ability};
    return copy;
}

const sim::RuntimePlayer* AbilitySelection::LocalJoinData() {
    const auto player = LocalPlayerQueries::LocalPlayer();
    if (!player || sim::Frame::Current == nullptr) return nullptr;
    return sim::Frame::Current->GetPlayerData(*player);
}

void AbilitySelection::Update() {
    if (engine::Object* button = openButton.Get()) button->SetActive(LocalJoinData() != nullptr);
}

void AbilitySelection::OnShowScreen(bool) {
    const std::vector<const AbilityDataAsset*> abilities =
        availableAbilities ? availableAbilities->Abilities() : std::vector<const AbilityDataAsset*>{};
    choices_ = Choices(abilities);
    const std::vector<std::string> labels = Labels(abilities);
    engine::Object* parent = placeSelectorsUnder.Get();
    engine::Dropdown* view = selectorView.Get();
    if (parent == nullptr || view == nullptr) throw std::logic_error("AbilitySelection needs its selector and place");
    // Drops the old subscriptions before their dropdowns are destroyed; the new ones are added in
    // slot order below.
    choiceMade_.clear();
    for (engine::Object* child : parent->Children()) GetWorld().Destroy(*child);
    std::vector<engine::Dropdown*> dropdowns;
    for (int i = 0; i < SlotCount; ++i) {
        engine::Object& copy = engine::Instantiate(view->GetObject(), parent);
        copy.SetName("Slot " + std::to_string(i));
        copy.SetActive(true);
        dropdowns.push_back(copy.GetComponent<engine::Dropdown>());
    }
    const sim::RuntimePlayer* player = LocalJoinData();
    if (player == nullptr) {
        HideScreen();
        return;
    }
    for (int i = 0; i < SlotCount; ++i) {
        engine::Dropdown& dropdown = *dropdowns[static_cast<std::size_t>(i)];
        dropdown.options = labels;
        const auto slot = static_cast<std::size_t>(i);
        // A slot past the end of a short loadout counts as empty instead of being read out of
        // bounds.
        const std::optional<std::string> current =
            slot < player->abilities.size() ? player->abilities[slot].Guid : std::nullopt;
        // An ability that the list does not offer shows as "Nothing", yet the slot keeps it until
        // the user picks something.
        dropdown.Select(ChoiceOf(choices_, current), false);
        // Subscribed after the first pick, so that the pick itself sends nothing.
        choiceMade_.push_back(dropdown.changed.Subscribe([this, i](int choice) {
            if (choice >= 0 && choice < static_cast<int>(choices_.size()))
                ChooseAbility(i, choices_[static_cast<std::size_t>(choice)]);
        }));
    }
}

void AbilitySelection::ChooseAbility(int abilitySlotIdx, const std::string& ability) {
    // Read again at the moment of the pick, so the change builds on the current frame's loadout
    // and not on the one seen when the screen opened. The match may also have ended since then, in
    // which case the pick is dropped.
    const sim::RuntimePlayer* player = LocalJoinData();
    const auto local = LocalPlayerQueries::LocalPlayer();
    SimRunner* runner = SimRunner::Default();
    if (player == nullptr || !local || runner == nullptr) return;
    runner->SetPlayerData(*local, *WithAbility(*player, abilitySlotIdx, ability));
}

} // namespace client::UI
