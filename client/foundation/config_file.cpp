/*
 * Parses key=value text into a map, one line at a time. LoadValues wraps the open stream in a
 * LineEnumerator, loops over it through the single-pass ToEnumerable sequence and stores each
 * accepted pair. GetValue answers from that map without touching the file, so it finds nothing
 * until LoadValues has run.
 */
#include "client/foundation/config_file.h"

#include "client/foundation/collection_extensions.h"
#include "platform/engine/platform/logger.h"

#include <exception>
#include <fstream>
#include <stdexcept>

namespace client {
namespace {

std::string Trim(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r\n\f\v");
    if (first == std::string::npos) return "";
    const auto last = text.find_last_not_of(" \t\r\n\f\v");
    return text.substr(first, last - first + 1);
}

/// The lines of a text stream, read as they are asked for.
class LineEnumerator {
public:
    explicit LineEnumerator(std::istream& stream) : stream_(stream) {}
    bool MoveNext() { return static_cast<bool>(std::getline(stream_, line_)); }
    const std::string& Current() const { return line_; }

private:
    std::istream& stream_;
    std::string line_;
};

} // namespace

void ConfigFile::LoadValues() {
    // Cleared before opening, so a file that cannot be opened leaves the map empty rather than
    // holding the earlier values.
    values_.clear();
    std::ifstream stream(fileName_);
    if (!stream) throw std::runtime_error("Cannot open " + fileName_.string());
    try {
        // The end of the file sets only eofbit and failbit, which end the loop quietly; a read
        // error sets badbit and throws into the catch below, which logs it and keeps the pairs
        // stored so far.
        stream.exceptions(std::ios::badbit);
        LineEnumerator lines(stream);
        int number = 0;
        for (const std::string& line : ToEnumerable(lines)) {
            ++number;
            const std::string trimmed = Trim(line);
            if (trimmed.empty() || trimmed[0] == '#') continue;
            const std::size_t equals = trimmed.find('=');
            if (equals == std::string::npos) {
                engine::Logger::Warn("ConfigFile: Invalid line: " + std::to_string(number) + ": " + trimmed);
                continue;
            }
            // Only the ends of the whole line were trimmed: "a = b=c" gives the key "a " and the
            // value " b=c".
            std::string key = trimmed.substr(0, equals);
            if (values_.contains(key)) {
                engine::Logger::Warn("ConfigFile: Key collision: " + key);
                continue;
            }
            values_.emplace(std::move(key), trimmed.substr(equals + 1));
        }
    } catch (const std::exception& error) {
        engine::Logger::Error(std::string("ConfigFile: ") + error.what());
        engine::Logger::Exception("ConfigFile " + fileName_.string(), std::current_exception());
    }
}

std::optional<std::string> ConfigFile::GetValue(std::string_view key) const {
    auto found = values_.find(key);
    if (found == values_.end()) return std::nullopt;
    return found->second;
}

} // namespace client
