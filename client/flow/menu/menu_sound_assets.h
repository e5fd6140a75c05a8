#pragma once

#include "client/foundation/serializable_dictionary.h"

#include <boost/describe.hpp>

#include <string>

namespace client {

/// The menus' short sounds: which baked sound each sound key plays. Authored with the menu, read by the menu
/// sound player.
struct MenuSoundAssets {
    /// Sound key ("click") to the file name of a baked sound ("ui_click.wav").
    using SoundList = SerializableDictionary<std::string, std::string>;

    SoundList soundList;

    /// The sound file of `key`, or null when the list has none.
    const std::string* Find(const std::string& key) const {
        const auto found = soundList.find(key);
        return found == soundList.end() ? nullptr : &found->second;
    }

    BOOST_DESCRIBE_CLASS(MenuSoundAssets, (), (soundList), (), ())
};

} // namespace client
