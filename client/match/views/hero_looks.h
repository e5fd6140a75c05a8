#pragma once

#include "platform/engine/scene/object.h"

namespace client {

/// Strips a hero's view down to what draws and animates it (drawables, animators, material swappers), inactive
/// parts included, so that a menu can show the model without the match behaviour it was built with.
void StripToHeroLooks(engine::Object& view);

/// Dresses every material swapper of `view` in the menus' plain look.
void WearMenuLook(engine::Object& view);

} // namespace client
