#pragma once

#include "client/flow/menu/screen.h"
#include "client/services/admin/ability_list.h"
#include "platform/engine/scene/handle.h"
#include "platform/engine/widgets/dropdown.h"
#include "platform/kit/events/handler_list.h"

#include <boost/describe.hpp>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace sim {
class RuntimePlayer;
}

namespace client::UI {

/// The tester's screen for the running match: one dropdown per spawn ability slot of the local player, offering
/// "Nothing" and every ability of `availableAbilities`. A choice changes the local player's join data and sends
/// it again through the match session, so every peer stores it at the same tick; the hero carries the new
/// loadout from its next spawn on. Outside a match the screen hides itself at once.
class AbilitySelection : public Screen<AbilitySelection> {
public:
    static constexpr int SlotCount = 4;

    engine::Handle<engine::Dropdown> selectorView;      ///< Copied once per slot; kept hidden itself.
    engine::Handle<engine::Object> placeSelectorsUnder; ///< Every child belongs to this screen.
    engine::Handle<engine::Object> openButton;          ///< Shown while there is a loadout to change.
    std::shared_ptr<const AbilityList> availableAbilities = std::make_shared<AbilityListAll>();
    BOOST_DESCRIBE_CLASS(AbilitySelection, (Screen<AbilitySelection>),
                         (selectorView, placeSelectorsUnder, openButton, Open, Close), (), ())

    void OnShowScreen(bool first) override;
    /// Puts `ability` (a GUID; empty for none) into slot `abilitySlotIdx` of the local player's join data.
    void ChooseAbility(int abilitySlotIdx, const std::string& ability);
    void Open() { ShowScreen(); }
    void Close() { HideScreen(); }

    /// The choice list: the empty link, then the GUID of every ability in order.
    static std::vector<std::string> Choices(const std::vector<const AbilityDataAsset*>& abilities);
    /// The option labels: "Nothing", then every ability's asset name in the same order.
    static std::vector<std::string> Labels(const std::vector<const AbilityDataAsset*>& abilities);
    /// The first choice that names the slot's ability; 0 ("Nothing") for an empty slot or one not offered.
    static int ChoiceOf(const std::vector<std::string>& choices, const std::optional<std::string>& slotAbility);
    /// A copy of `player` whose slot `abilitySlotIdx` holds `ability` (empty: no ability). Throws
    /// std::out_of_range outside the four slots.
    static std::shared_ptr<sim::RuntimePlayer> WithAbility(const sim::RuntimePlayer& player, int abilitySlotIdx,
                                                           const std::string& ability);
    /// The local player's join data in the current frame, or null outside a match.
    static const sim::RuntimePlayer* LocalJoinData();

protected:
    void Update() override;

private:
    std::vector<std::string> choices_;
    std::vector<kit::Subscription> choiceMade_;
};

} // namespace client::UI
