/*
 * Registers nine component types with ComponentTypes in a single call; a further type needs its
 * header included here and its own line in the function.
 */
#include "platform/engine/graphics/graphics_types.h"

#include "platform/engine/graphics/blob_shadow.h"
#include "platform/engine/graphics/line_renderer.h"
#include "platform/engine/graphics/mesh_renderer.h"
#include "platform/engine/graphics/particle_emitter.h"
#include "platform/engine/graphics/scene_camera.h"
#include "platform/engine/graphics/toon_shading.h"
#include "platform/engine/graphics/virtual_camera.h"
#include "platform/engine/graphics/warm_up_shaders.h"

namespace engine {

void RegisterGraphicsTypes() {
    ComponentTypes::Register<MeshRenderer>();
    ComponentTypes::Register<SceneCamera>();
    ComponentTypes::Register<VirtualCamera>();
    // No header included here bears this type's name; it comes in through one of the others.
    ComponentTypes::Register<CameraDriver>();
    ComponentTypes::Register<LineRenderer>();
    ComponentTypes::Register<ParticleEmitter>();
    ComponentTypes::Register<BlobShadow>();
    ComponentTypes::Register<WarmUpShaders>();
    ComponentTypes::Register<ToonShading>();
}

} // namespace engine
