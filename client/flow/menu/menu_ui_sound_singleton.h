#pragma once

#include "client/flow/menu/clip_sources.h"
#include "client/flow/menu/menu_sound_assets.h"
#include "client/foundation/singleton.h"
#include "platform/engine/audio/sound_source.h"
#include "platform/kit/events/handler_list.h"

#include <boost/describe.hpp>

#include <string>
#include <string_view>

namespace client {

/// Plays the menus' short sounds by key, one at a time: a new sound cuts off the one playing, so of two
/// sounds asked for in one frame only the second is heard. Lives for the whole run.
class MenuUISoundSingleton : public PersistentSingleton<MenuUISoundSingleton> {
public:
    MenuSoundAssets soundAssets;
    BOOST_DESCRIBE_CLASS(MenuUISoundSingleton, (), (soundAssets), (), ())

    /// Plays the sound stored under `key` from its start; an unknown key is reported and plays nothing.
    void PlaySound(std::string_view key);
    /// The source that played last, or null before the first sound.
    engine::SoundSource* Source() const { return src.Get(); }

private:
    engine::Handle<engine::SoundSource> src;
    ClipSources sources_;
};

/// Plays `key` through the menu sound player when `Trigger` is called. On an object with a button it also plays
/// on each of the button's clicks while it is active, so a button template carries its press sound.
class SoundTrigger : public engine::Component {
public:
    std::string key;
    void Trigger();
    BOOST_DESCRIBE_CLASS(SoundTrigger, (), (key, Trigger), (), ())

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    kit::Subscription clicks_;
};

/// Plays `key` through the menu sound player when it starts.
class StartSoundTrigger : public engine::Component {
public:
    std::string key;
    BOOST_DESCRIBE_CLASS(StartSoundTrigger, (), (key), (), ())

protected:
    void Start() override;
};

/// Plays `key` through the menu sound player, or warns when there is none.
void PlayMenuSound(std::string_view key);

} // namespace client
