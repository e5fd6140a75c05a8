/*
 * Registers the 3D drawing components with `ComponentTypes` in one call, naming each type, so a
 * new one needs both its header and its line here.
 */
#include "platform/engine/scene_drawing/graphics_types.h"

#include "platform/engine/scene_drawing/blob_shadow.h"
#include "platform/engine/scene_drawing/line_renderer.h"
#include "platform/engine/scene_drawing/mesh_renderer.h"
#include "platform/engine/scene_drawing/particle_emitter.h"
#include "platform/engine/scene_drawing/scene_camera.h"
#include "platform/engine/scene_drawing/toon_shading.h"
#include "platform/engine/scene_drawing/virtual_camera.h"
#include "platform/engine/scene_drawing/warm_up_shaders.h"

namespace engine {

// `Drawable` itself is not listed: it is abstract, so no component of exactly that type can be
// made.
void RegisterGraphicsTypes() {
    ComponentTypes::Register<MeshRenderer>();
    ComponentTypes::Register<SceneCamera>();
    ComponentTypes::Register<VirtualCamera>();
    ComponentTypes::Register<CameraDriver>();
    ComponentTypes::Register<LineRenderer>();
    ComponentTypes::Register<ParticleEmitter>();
    ComponentTypes::Register<BlobShadow>();
    ComponentTypes::Register<WarmUpShaders>();
    ComponentTypes::Register<ToonShading>();
}

} // namespace engine
