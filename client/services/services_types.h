#pragma once

namespace client {

/// Registers the components of the admin panel, the support screen, the rating prompt, the link buttons, the
/// diagnostics and the developer console with the engine, so that authored screens can name them. Safe to call
/// more than once.
void RegisterServicesTypes();

} // namespace client
