#pragma once

#include "platform/engine/tasks/task.h"

#include <string>
#include <vector>

namespace engine {

/// Resolves a host name in the background: the task finishes on the main thread with its numeric addresses
/// (IPv4 first), or fails when the lookup fails or gives none. A world must run on this thread.
Task<std::vector<std::string>> ResolveHost(std::string name);

} // namespace engine
