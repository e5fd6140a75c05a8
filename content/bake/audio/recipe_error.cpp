/*
 * Builds the text of a recipe error, with the place left out when the line is 0 or less.
 */
#include "content/bake/audio/recipe_error.h"

#include "platform/kit/log.h"

namespace bake {

namespace {

std::string Describe(const std::string& file, int line, int column, const std::string& reason) {
    if (line <= 0) return kit::Format("{0}: {1}", file, reason);
    return kit::Format("{0}:{1}:{2}: {3}", file, line, column, reason);
}

} // namespace

// The base class is initialised before the members, so Describe reads the strings before they are
// moved from.
RecipeError::RecipeError(std::string file, int line, int column, std::string reason)
    : std::runtime_error(Describe(file, line, column, reason)), file_(std::move(file)), line_(line), column_(column),
      reason_(std::move(reason)) {}

} // namespace bake
