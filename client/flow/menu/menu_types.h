#pragma once

namespace client {

/// Registers the menu framework's components and state behaviours by name, for scenes and navigation graphs
/// authored as data. Call once at start-up, after the engine's own types.
void RegisterMenuTypes();

} // namespace client
