/*
 * Turns a format string and a set of word lists into a name: one word is drawn per list, then the
 * words are placed into the format by position. Seeded and unseeded calls share GenerateNoSeed,
 * which finishes drawing before Fill looks at the format. Room names take the same path, with
 * format and lists copied out of the loaded content by Authored.
 */
#include "client/assets/name_generators.h"

#include "client/assets/asset_db.h"
#include "client/assets/bot_names.h"
#include "sim/content/authored_data.h"

namespace client {

std::string RandomNameGenerator::Generate(engine::Random& random, std::optional<std::int32_t> seed) const {
    if (!seed) return GenerateNoSeed(format_, wordLists_, random);
    const auto saved = random.GetState();
    // The cast wraps negative seeds, so -1 seeds with 4294967295.
    random.Seed(static_cast<std::uint32_t>(*seed));
    try {
        std::string name = GenerateNoSeed(format_, wordLists_, random);
        random.SetState(saved);
        return name;
    } catch (...) {
        random.SetState(saved);
        throw;
    }
}

std::string RandomNameGenerator::GenerateNoSeed(std::string_view format, const std::vector<WordList>& wordLists,
                                                engine::Random& random) {
    std::vector<std::string> words;
    words.reserve(wordLists.size());
    // A list uses its draw even if the format never mentions it, so inserting or reordering lists
    // changes the later words of a given seed.
    for (const auto& list : wordLists) words.push_back(Random(list, random));
    return Fill(format, words);
}

std::string RandomNameGenerator::Fill(std::string_view format, const std::vector<std::string>& words) {
    std::string result;
    for (std::size_t i = 0; i < format.size(); ++i) {
        const char c = format[i];
        if ((c == '{' || c == '}') && i + 1 < format.size() && format[i + 1] == c) {
            result += c;
            ++i;
            continue;
        }
        // A lone '}' also lands here and is copied as text. With the word "Red", "{0}-{{x}}" gives
        // "Red-{x}".
        if (c != '{') {
            result += c;
            continue;
        }
        const auto close = format.find('}', i);
        if (close == std::string_view::npos) throw std::invalid_argument("a placeholder is not closed");
        std::size_t index = 0;
        for (std::size_t k = i + 1; k < close; ++k) {
            if (format[k] < '0' || format[k] > '9') throw std::invalid_argument("a placeholder is not a number");
            index = index * 10 + static_cast<std::size_t>(format[k] - '0');
        }
        // For "{}" the digit loop does not run and index stays 0, which would otherwise pick the
        // first word.
        if (close == i + 1) throw std::invalid_argument("a placeholder is empty");
        if (index >= words.size())
            throw std::out_of_range("the placeholder {" + std::to_string(index) + "} has no list");
        result += words[index];
        i = close;
    }
    return result;
}

std::optional<RoomNameGenerator> RoomNameGenerator::Authored() {
    const sim::BakedContent* content = AssetDB::Content();
    if (content == nullptr) return std::nullopt;
    const auto authored = content->AllOf<sim::RoomNameGenerator>();
    if (authored.empty()) return std::nullopt;
    RoomNameGenerator generator{authored.front()->format, {}};
    for (const auto& list : authored.front()->lists) generator.lists.push_back(WordsOf(list.Guid.value_or("")));
    return generator;
}

} // namespace client
