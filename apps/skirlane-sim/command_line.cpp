/*
 * Parses in two stages. The constructor sorts the words into named options, switches and operands
 * and rejects bad spelling, repeats and lost values; the getters then check presence and number
 * ranges as a command reads an option, so a bad number goes unnoticed until Number is called.
 */
#include "apps/skirlane-sim/command_line.h"

#include <algorithm>
#include <charconv>

namespace skirlane_sim {

namespace {

bool Contains(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

} // namespace

CommandLine::CommandLine(const std::vector<std::string>& words, const std::vector<std::string>& options,
                         const std::vector<std::string>& switches) {
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string& word = words[i];
        if (word.rfind("--", 0) != 0) {
            operands_.push_back(word);
            continue;
        }
        const std::string name = word.substr(2);
        if (values_.count(name) != 0) throw UsageError("option " + word + " is given twice");
        if (Contains(switches, name)) {
            // Has looks at the key alone, so storing the entry is what turns the switch on.
            values_[name] = "";
            continue;
        }
        if (!Contains(options, name)) throw UsageError("unknown option " + word);
        if (i + 1 >= words.size()) throw UsageError("option " + word + " needs a value");
        // The next word is taken whatever it looks like: "--record --verify" stores "--verify" as
        // the text of record.
        values_[name] = words[++i];
    }
}

const std::string& CommandLine::Text(const std::string& name) const {
    const auto found = values_.find(name);
    if (found == values_.end()) throw UsageError("option --" + name + " is required");
    return found->second;
}

std::optional<std::string> CommandLine::OptionalText(const std::string& name) const {
    const auto found = values_.find(name);
    if (found == values_.end()) return std::nullopt;
    return found->second;
}

std::int64_t CommandLine::Number(const std::string& name, std::int64_t fallback, std::int64_t low,
                                 std::int64_t high) const {
    const auto text = OptionalText(name);
    // The fallback is returned as it is, without the range check.
    if (!text) return fallback;
    std::int64_t value = 0;
    const char* end = text->data() + text->size();
    const auto [at, error] = std::from_chars(text->data(), end, value);
    // from_chars stops at the first character it cannot use, so "12x" leaves `at` before `end` and
    // is refused, as are "+5" and " 5".
    if (error != std::errc{} || at != end || value < low || value > high)
        throw UsageError("option --" + name + " wants a whole number from " + std::to_string(low) + " to " +
                         std::to_string(high) + ", not '" + *text + "'");
    return value;
}

} // namespace skirlane_sim
