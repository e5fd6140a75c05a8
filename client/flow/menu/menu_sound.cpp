/*
 * Clones the template's object for each playback and lets `Update` clear the clones away, with
 * `playingCopy_` telling the two apart.
 */
#include "client/flow/menu/menu_sound.h"

#include "platform/engine/data/instantiate.h"
#include "platform/engine/scene/object.h"
#include "platform/engine/world.h"

namespace client {

MenuSound& MenuSound::CreateNew() {
    engine::Object& made = engine::Instantiate(GetObject(), GetObject().Parent());
    auto& copy = *made.GetComponent<MenuSound>();
    // Marks the clone alone; without the flag it would stay in the scene after its sound, and a
    // flagged template would delete itself when silent.
    copy.playingCopy_ = true;
    if (engine::SoundSource* played = copy.source.Get()) {
        played->offset = audioStartPosition;
        played->Play();
    }
    return copy;
}

void MenuSound::Update() {
    const engine::SoundSource* played = source.Get();
    // A copy without a source counts as finished and goes at its first update, so callers should
    // not hold on to the reference from `CreateNew`.
    if (playingCopy_ && !(played && played->IsPlaying())) GetWorld().Destroy(GetObject());
}

} // namespace client
