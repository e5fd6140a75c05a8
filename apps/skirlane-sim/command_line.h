#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace skirlane_sim {

/// A command line that cannot be understood; the text is the one line the program prints.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// The words of a command line after the program's name: the command, its `--name value` options and its
/// `--name` switches, each allowed only where the command expects it.
class CommandLine {
public:
    /// Splits the words; `switches` are the options that take no value. Throws UsageError for a repeated or
    /// unknown option, an option without its value, or a word that is not an option.
    CommandLine(const std::vector<std::string>& words, const std::vector<std::string>& options,
                const std::vector<std::string>& switches);

    [[nodiscard]] bool Has(const std::string& name) const { return values_.count(name) != 0; }
    /// The option's text; throws UsageError naming it when it is absent.
    [[nodiscard]] const std::string& Text(const std::string& name) const;
    [[nodiscard]] std::optional<std::string> OptionalText(const std::string& name) const;
    /// The option as a whole number within [low, high], or `fallback` when absent. Throws UsageError for text
    /// that is not such a number.
    [[nodiscard]] std::int64_t Number(const std::string& name, std::int64_t fallback, std::int64_t low,
                                      std::int64_t high) const;
    /// The words that are not options, in order (the command's own operands).
    [[nodiscard]] const std::vector<std::string>& Operands() const { return operands_; }

private:
    std::map<std::string, std::string> values_;
    std::vector<std::string> operands_;
};

} // namespace skirlane_sim
