#pragma once

#include <string>
#include <string_view>

namespace sim {
class BakedContent;
}

namespace client {

/// The damage line of an ability's page, read from what the ability sets going: its states, the effects they
/// cast, the objects those spawn and the behaviours they carry, followed link by link without leaving the
/// ability (other heroes and abilities are not entered). Each distinct hit reads as its whole or one-decimal
/// amount ("20"), a damage over time as "8/s"; several are joined by ", ". Empty when the ability
/// deals no damage or is unknown.
[[nodiscard]] std::string AbilityDamageText(const sim::BakedContent& content, std::string_view abilityGuid);

} // namespace client
