#pragma once

#include "platform/engine/platform/random.h"

#include <concepts>
#include <cstddef>
#include <iterator>
#include <stdexcept>
#include <type_traits>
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

/// Anything that walks a sequence one item at a time: `MoveNext()` steps to the next item and says whether there
/// is one, `Current()` gives it. `Reset()`, where present, is never called.
template <class E>
concept Enumerator = requires(E& enumerator) {
    { enumerator.MoveNext() } -> std::convertible_to<bool>;
    enumerator.Current();
};

/// A sequence that yields what an enumerator yields, lazily and once: every loop over it walks the one wrapped
/// enumerator on from where it stands, so a second loop yields only what the first left. The enumerator is
/// borrowed and must outlive the sequence.
template <Enumerator E>
class EnumeratorSequence {
public:
    using value_type = std::remove_cvref_t<decltype(std::declval<E&>().Current())>;

    class iterator {
    public:
        using iterator_concept = std::input_iterator_tag;
        using value_type = EnumeratorSequence::value_type;
        using difference_type = std::ptrdiff_t;

        iterator() = default;
        explicit iterator(E* enumerator) : enumerator_(enumerator) { Step(); }
        decltype(auto) operator*() const { return enumerator_->Current(); }
        iterator& operator++() {
            Step();
            return *this;
        }
        void operator++(int) { Step(); }
        bool operator==(std::default_sentinel_t) const { return enumerator_ == nullptr; }

    private:
        void Step() {
            if (!enumerator_->MoveNext()) enumerator_ = nullptr;
        }
        E* enumerator_ = nullptr;
    };

    explicit EnumeratorSequence(E& enumerator) : enumerator_(&enumerator) {}
    iterator begin() const { return iterator(enumerator_); }
    std::default_sentinel_t end() const { return {}; }

private:
    E* enumerator_;
};

/// The single-pass sequence of `enumerator`'s items; the item type is whatever `Current()` gives, typed or a
/// type-erased value such as std::any.
template <Enumerator E>
EnumeratorSequence<E> ToEnumerable(E& enumerator) {
    return EnumeratorSequence<E>(enumerator);
}

} // namespace client
