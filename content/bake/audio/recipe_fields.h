#pragma once

#include "content/bake/audio/sound_recipe.h"

#include <yaml-cpp/yaml.h>

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace bake {

/// The pitch in Hz of a note name such as "A4", "F#3" or "Bb2" (C4 is middle C), or none when it is not one.
std::optional<double> NotePitch(std::string_view name);

/// Reads the fields of one recipe file, checking each against its range and failing with the file, the place
/// and the reason. Shared by sound and music recipes, which are both made of voices.
class RecipeFields {
public:
    explicit RecipeFields(std::string file) : file_(std::move(file)) {}

    /// Parses `text` into a document whose top is a map; throws RecipeError.
    YAML::Node Load(std::string_view text) const;

    [[noreturn]] void Fail(const YAML::Node& at, const std::string& reason) const;
    /// Fails unless `node` is a map whose keys are all in `allowed`.
    void ExpectMap(const YAML::Node& node, std::string_view what,
                   std::initializer_list<std::string_view> allowed) const;
    /// The number in `map[key]`, or `fallback` when absent; fails outside `low`..`high`.
    double Number(const YAML::Node& map, const char* key, double fallback, double low, double high) const;
    /// Like `Number`, for whole numbers.
    int Integer(const YAML::Node& map, const char* key, int fallback, int low, int high) const;
    /// A Hz value written as a number or a note name; fails outside `low`..`high`.
    double Pitch(const YAML::Node& map, const char* key, double fallback, double low, double high) const;
    std::string Text(const YAML::Node& node, std::string_view what) const;
    /// A voice; `instrument` voices take their pitch and length from notes, and may be panned.
    Voice ReadVoice(const YAML::Node& node, bool instrument) const;

private:
    Envelope ReadEnvelope(const YAML::Node& node) const;
    Filter ReadFilter(const YAML::Node& node) const;

    std::string file_;
};

} // namespace bake
