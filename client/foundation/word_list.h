#pragma once

#include <boost/describe.hpp>

#include <string>
#include <vector>

namespace client {

/// An authored list of words.
struct WordList {
    std::vector<std::string> words;
    BOOST_DESCRIBE_CLASS(WordList, (), (words), (), ())
};

} // namespace client
