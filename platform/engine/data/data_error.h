#pragma once

#include "platform/kit/fields/field_context.h"

namespace engine {

/// A fault in authored data, naming the file and the place in it (a JSON pointer such as
/// "/children/0/components/1/fields/target").
using DataError = kit::FieldError;

} // namespace engine
