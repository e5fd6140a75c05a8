#pragma once

/// The typed behaviour layer lives with the framework; this name stays for the families that include it.
#include "sim/behaviours/framework/behavior_binding.h"
