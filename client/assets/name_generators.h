#pragma once

#include "platform/engine/platform/random.h"

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace client {

/// Readable generated names: a format whose numbered placeholders {0}, {1}, ... are filled with one word drawn
/// from each word list, list i for {i}. With a seed the words come from a seeded sequence and the shared generator
/// is left exactly as it was, which is how every peer gives a bot the same name.
class RandomNameGenerator {
public:
    using WordList = std::vector<std::string>;

    RandomNameGenerator(std::string format, std::vector<WordList> wordLists)
        : format_(std::move(format)), wordLists_(std::move(wordLists)) {}

    /// A name drawn from `random`, or, with a seed, from `random` reseeded for the draw and restored after it.
    /// Throws std::out_of_range for an empty list or a placeholder without a list.
    [[nodiscard]] std::string Generate(engine::Random& random, std::optional<std::int32_t> seed = std::nullopt) const;
    /// One word from each list in order, filled into `format`.
    [[nodiscard]] static std::string GenerateNoSeed(std::string_view format, const std::vector<WordList>& wordLists,
                                                    engine::Random& random);
    /// An item drawn uniformly; throws std::out_of_range for an empty list.
    template <class T>
    [[nodiscard]] static const T& Random(const std::vector<T>& list, engine::Random& random) {
        if (list.empty()) throw std::out_of_range("a word list is empty");
        return list[static_cast<std::size_t>(random.Range(0, static_cast<int>(list.size())))];
    }
    /// Fills placeholders {i} with `words[i]`; "{{" and "}}" stand for braces. Throws std::out_of_range for a
    /// placeholder beyond the words and std::invalid_argument for a malformed one.
    [[nodiscard]] static std::string Fill(std::string_view format, const std::vector<std::string>& words);

private:
    std::string format_;
    std::vector<WordList> wordLists_;
};

/// Names a new custom room: its format filled from its word lists, unseeded.
struct RoomNameGenerator {
    std::string format;
    std::vector<RandomNameGenerator::WordList> lists;

    [[nodiscard]] std::string GetRoomName(engine::Random& random) const {
        return RandomNameGenerator::GenerateNoSeed(format, lists, random);
    }
    /// The generator authored with the content: the first `RoomNameGenerator` asset of the loaded asset database,
    /// its lists' words resolved. None while the database is not loaded or holds none.
    [[nodiscard]] static std::optional<RoomNameGenerator> Authored();
};

} // namespace client
