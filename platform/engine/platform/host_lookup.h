#pragma once

#include "platform/engine/tasks/task.h"
#include "platform/kit/executor.h"

#include <string>
#include <vector>

namespace engine {

/// Resolves a host name in the background: the lookup's answer is handed to `mainThread`, whose work finishes the
/// task with the numeric addresses (IPv4 first), or fails it when the lookup fails or gives none. Call it on the
/// main thread.
Task<std::vector<std::string>> ResolveHost(std::string name, kit::Executor mainThread);

} // namespace engine
