#pragma once

namespace client {

/// Registers the application flow's components and state behaviours by name (the menu framework's and the
/// progression and social screens' too), for the menu scene and its navigation graph. Safe to call more than once.
void RegisterFlowTypes();

} // namespace client
