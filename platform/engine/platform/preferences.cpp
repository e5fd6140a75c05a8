/*
 * Reads the whole JSON file into one object at construction; look-ups and changes then work on
 * that object in memory. Nothing is written back until `Save`, so unsaved changes end with the
 * instance. An empty path skips both reading and writing.
 */
#include "platform/engine/platform/preferences.h"

#include "platform/engine/platform/logger.h"
#include "platform/kit/atomic_file.h"

#include <fstream>
#include <sstream>

namespace engine {

Preferences::Preferences(std::filesystem::path file) : file_(std::move(file)) {
    if (file_.empty()) return;
    std::ifstream stream(file_, std::ios::binary);
    if (!stream) return;
    std::stringstream text;
    text << stream.rdbuf();
    // With an error code passed in, malformed text is reported instead of thrown. Valid JSON whose
    // top level is no object, such as `[1]`, is turned away as well.
    boost::system::error_code error;
    boost::json::value parsed = boost::json::parse(text.str(), error);
    if (error || !parsed.is_object()) {
        Logger::Warn("Preferences: " + file_.string() + " is damaged and was ignored");
        return;
    }
    values_ = std::move(parsed.get_object());
}

std::string Preferences::GetString(std::string_view key, std::string_view fallback) const {
    const boost::json::value* value = values_.if_contains(key);
    return value && value->is_string() ? std::string(value->get_string()) : std::string(fallback);
}

int Preferences::GetInt(std::string_view key, int fallback) const {
    const boost::json::value* value = values_.if_contains(key);
    return value && value->is_int64() ? static_cast<int>(value->get_int64()) : fallback;
}

float Preferences::GetFloat(std::string_view key, float fallback) const {
    const boost::json::value* value = values_.if_contains(key);
    if (!value) return fallback;
    if (value->is_double()) return static_cast<float>(value->get_double());
    // JSON text such as `3` parses as an integer, so a whole number is accepted here too.
    if (value->is_int64()) return static_cast<float>(value->get_int64());
    return fallback;
}

void Preferences::Save() const {
    if (file_.empty()) return;
    kit::WriteFileAtomically(file_, boost::json::serialize(values_));
}

} // namespace engine
