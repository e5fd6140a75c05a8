/*
 * Adds two component classes to the ComponentTypes registry, with one Register call for each.
 */
#include "platform/engine/engine_components.h"

#include "platform/engine/animation/animator.h"
#include "platform/engine/audio/sound_source.h"

namespace engine {

void RegisterEngineComponents() {
    ComponentTypes::Register<Animator>();
    ComponentTypes::Register<SoundSource>();
}

} // namespace engine
