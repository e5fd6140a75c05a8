/*
 * Builds the one-line message of a bake error and keeps its parts for callers.
 */
#include "content/bake/assets/bake_error.h"

namespace bake {

namespace {

std::string Message(const std::string& file, int line, const std::string& place, const std::string& reason) {
    std::string text = file;
    if (line > 0) text += ":" + std::to_string(line);
    text += ": ";
    if (!place.empty()) text += place + ": ";
    return text + reason;
}

} // namespace

BakeError::BakeError(std::string file, int line, std::string place, std::string reason)
    : std::runtime_error(Message(file, line, place, reason)), file_(std::move(file)), line_(line),
      place_(std::move(place)), reason_(std::move(reason)) {}

} // namespace bake
