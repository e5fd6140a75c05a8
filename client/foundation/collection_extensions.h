#pragma once

#include "platform/engine/platform/random.h"

#include <iterator>
#include <stdexcept>
#include <unordered_set>

namespace client {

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
