#pragma once

#include "platform/engine/platform/random.h"

#include <boost/describe.hpp>

#include <map>
#include <stdexcept>
#include <string>
#include <unordered_set>
#include <vector>

namespace client {

/// A dictionary that data files can hold: before storing, its pairs go into two parallel lists, and after
/// restoring the lists are read back into it.
template <class K, class V>
class SerializableDictionary : public std::map<K, V> {
public:
    std::vector<K> keys;
    std::vector<V> values;
    BOOST_DESCRIBE_CLASS(SerializableDictionary, (), (keys, values), (), ())

    void BeforeStore() {
        keys.clear();
        values.clear();
        for (const auto& [key, value] : *this) {
            keys.push_back(key);
            values.push_back(value);
        }
    }
    /// Throws when the lists differ in length (the dictionary stays empty) or a key repeats.
    void AfterRestore() {
        this->clear();
        if (keys.size() != values.size())
            throw std::runtime_error("there are " + std::to_string(keys.size()) + " keys and " +
                                     std::to_string(values.size()) +
                                     " values after deserialization. Make sure that both key and value types are "
                                     "serializable.");
        for (std::size_t i = 0; i < keys.size(); ++i)
            if (!this->emplace(keys[i], values[i]).second)
                throw std::invalid_argument("An item with the same key has already been added");
    }
};

/// An authored list of words.
struct WordList {
    std::vector<std::string> words;
    BOOST_DESCRIBE_CLASS(WordList, (), (words), (), ())
};

/// A new hash set of the items of `items`.
template <class Range>
auto ToHashSet(const Range& items) {
    return std::unordered_set<typename Range::value_type>(std::begin(items), std::end(items));
}

/// An item at a uniformly drawn index of `list`; an empty list is an error.
template <class List>
const typename List::value_type& ChooseRandom(const List& list, engine::Random& random) {
    if (list.empty()) throw std::out_of_range("ChooseRandom on an empty list");
    return list[static_cast<std::size_t>(random.Range(0, static_cast<int>(list.size())))];
}

/// The value under `key`, or the value type's default when it is absent.
template <class Map, class Key>
typename Map::mapped_type GetValueOrDefault(const Map& map, const Key& key) {
    auto found = map.find(key);
    return found == map.end() ? typename Map::mapped_type{} : found->second;
}

} // namespace client
