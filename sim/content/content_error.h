#pragma once

#include "platform/kit/fields/field_context.h"

namespace sim {

/// Content that cannot be read: the file, the place inside it (a path such as "/assets/3/max") and why.
using ContentError = kit::FieldError;

} // namespace sim
