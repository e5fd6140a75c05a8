#pragma once

#include <boost/describe.hpp>

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace client {

/// A dictionary that data files can hold: before storing, its pairs go into two parallel lists, and after
/// restoring the lists are read back into it. The field tables call both steps around every write and read.
template <class K, class V>
class SerializableDictionary : public std::map<K, V> {
public:
    using std::map<K, V>::map;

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

} // namespace client
