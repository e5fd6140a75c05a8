#pragma once

#include <string>

namespace sim {

class BakedContent;

/// Checks loaded content as the simulation needs it (modes, maps, bots, effects and guards) with each asset's own
/// checks. Throws kit::FieldError naming `file`, the asset and the reason of the first asset refused.
void ValidateContent(const BakedContent& content, const std::string& file);

} // namespace sim
