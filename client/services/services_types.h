#pragma once

namespace client {

/// Registers the components of the admin panel, the ability selection, the support screen, the rating prompt, the
/// link buttons, the diagnostics and the developer console with the engine, so that authored screens can name
/// them, and the asset containers of abilities and active ability states that they read (call it before the
/// asset database loads). Safe to call more than once.
void RegisterServicesTypes();

} // namespace client
