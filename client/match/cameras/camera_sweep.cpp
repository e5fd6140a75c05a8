/*
 * Reduces a sweep to one target, to a focus point or to all living heroes to the same four values:
 * a focus position, a facing, a follow offset and a zoom time. One shared step places the focus
 * object and the mixer's second camera from them and restarts the blend; after that, the frame
 * update only shifts the mixer's two weights. Framing the heroes reads the second camera's lens,
 * so the final field of view has to be set before that sweep is requested. Its measures are taken
 * in the space of a view matrix whose z is the depth ahead of the camera.
 */
#include "client/match/cameras/camera_sweep.h"

#include "client/match/cameras/rotational_mixing_camera.h"
#include "client/match/local_player_queries.h"
#include "client/match/views/entity_view_updater.h"
#include "platform/engine/scene_drawing/virtual_camera.h"
#include "platform/engine/world.h"
#include "sim/state/frame.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace client {

namespace {

/// The positions, or the facings, of the views of the living heroes of the current frame.
template <class Of>
std::vector<glm::vec3> LivingViews(Of of) {
    std::vector<glm::vec3> found;
    sim::Frame* frame = sim::Frame::Current;
    EntityViewUpdater* updater = EntityViewUpdater::Instance();
    // Without a frame or an updater the list stays empty, which the callers treat like having no
    // living hero.
    if (frame == nullptr || updater == nullptr) return found;
    auto heroes = frame->GetAllCharacters();
    while (heroes.Next()) {
        if (!LocalPlayerQueries::HasHealth(heroes.Current)) continue;
        // A living hero without a view object is skipped, so the list can be shorter than the
        // number of living heroes.
        if (engine::Object* view = updater->GetViewObject(heroes.Current->_entity._ref)) found.push_back(of(*view));
    }
    return found;
}

std::optional<glm::vec3> Mean(const std::vector<glm::vec3>& values) {
    // The empty case has to leave first: dividing by a count of zero would give NaN and spoil the
    // focus pose.
    if (values.empty()) return std::nullopt;
    glm::vec3 sum(0.0f);
    for (const glm::vec3& value : values) sum += value;
    return sum / static_cast<float>(values.size());
}

glm::vec3 Seen(const glm::mat4& view, glm::vec3 point) {
    return glm::vec3(view * glm::vec4(point, 1.0f));
}

/// A rotation whose forward is `forward` with the world's up kept (no roll); straight up or down looks along z.
glm::quat FacingWithoutRoll(glm::vec3 forward) {
    // Written as a negation so that a NaN length also ends here with the identity rotation, whose
    // forward is +z. A zero vector does occur: two heroes facing +z and -z have a mean facing of
    // zero, and normalising it would divide by zero.
    if (!(glm::length(forward) > 1e-6f)) return {1, 0, 0, 0};
    const glm::vec3 along = glm::normalize(forward);
    // Within about 2.6 degrees of vertical the world's up is nearly parallel to the forward, and
    // the cross product behind the look rotation would collapse, so z serves as up there.
    const glm::vec3 up = std::abs(along.y) > 0.999f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    return glm::quatLookAtLH(along, up);
}

} // namespace

RotationalMixingCamera* CameraSweep::cameraComponent() {
    if (mixer_.Get() == nullptr) mixer_ = GetObject().GetComponent<RotationalMixingCamera>();
    return mixer_.Get();
}

engine::Object& CameraSweep::Focus() {
    // Repeated sweeps on one component reuse this object, so only its pose changes from one to the
    // next.
    if (focus_.Get() == nullptr) focus_ = &GetWorld().CreateObject("Camera focus point");
    return *focus_.Get();
}

engine::VirtualCamera* CameraSweep::GetStartingCamera() {
    RotationalMixingCamera* mixer = cameraComponent();
    if (mixer == nullptr || mixer->ChildCameras().empty()) return nullptr;
    return mixer->ChildCameras()[0].Get();
}

engine::VirtualCamera* CameraSweep::GetFinalCamera() {
    RotationalMixingCamera* mixer = cameraComponent();
    // The index is used only after the size check; with a single child there is no final camera,
    // and a sweep then has nothing to place.
    if (mixer == nullptr || mixer->ChildCameras().size() < 2) return nullptr;
    return mixer->ChildCameras()[1].Get();
}

void CameraSweep::CustomSweep(float zoomTime) {
    // A negative, infinite or NaN time becomes 0, which the frame update turns into a cut.
    zoomTimeInSeconds = std::isfinite(zoomTime) ? std::max(zoomTime, 0.0f) : 0.0f;
    zoomTimeElapsed = 0;
}

void CameraSweep::Update() {
    RotationalMixingCamera* mixer = cameraComponent();
    if (mixer == nullptr) return;
    // A zero zoom time cuts straight to the final camera.
    const float w = zoomTimeInSeconds > 0 ? zoomTimeElapsed / zoomTimeInSeconds : 1.0f;
    // The two weights sum to 1. Halfway through the first second of a 2 second zoom, w is 0.25, so
    // the game camera weighs 0.75 and the final camera 0.25.
    mixer->SetWeight(0, 1 - w);
    mixer->SetWeight(1, w);
    // The time advances after the weights are set, so the first frame of a timed sweep still shows
    // the starting camera in full. The cap lets w end at exactly 1 and stay there.
    zoomTimeElapsed = std::min(zoomTimeInSeconds, zoomTimeElapsed + GetWorld().Clock().deltaTime);
}

void CameraSweep::OnDestroy() {
    // Reads the handle directly, because `Focus()` would create a new object during teardown if
    // none existed.
    if (engine::Object* focus = focus_.Get()) GetWorld().Destroy(*focus);
    focus_ = nullptr;
}

// The common end of every sweep. The focus must have its rotation before the offset is turned by
// it, and the blend restarts even when there is no final camera to place.
void CameraSweep::Finish(glm::vec3 focusPosition, glm::vec3 focusForward, glm::vec3 followOffset, float zoomTime) {
    engine::Object& focus = Focus();
    focus.SetPosition(focusPosition);
    focus.SetRotation(FacingWithoutRoll(focusForward));
    if (engine::VirtualCamera* final = GetFinalCamera()) {
        final->lookAt = &focus;
        final->follow = &focus;
        // The offset is held in the focus's own frame; the engine's follow offset is in world axes.
        final->followOffset = focus.Rotation() * followOffset;
        final->Snap();
    }
    CustomSweep(zoomTime);
}

void CameraSweep::SweepToLookAt(engine::Object& target, const std::vector<glm::vec3>& offsets, float zoomTime,
                                glm::vec3 heightOffset) {
    // Leaves before the pick, which would have no element to index; a blend already running
    // carries on.
    if (offsets.empty()) return;
    const auto pick = GetWorld().GetRandom().Range(0, static_cast<int>(offsets.size()));
    Finish(target.Position() + heightOffset, target.Forward(), offsets[static_cast<std::size_t>(pick)], zoomTime);
}

void CameraSweep::SweepToLook(glm::vec3 focusPoint, glm::vec3 forward, float distance, float heightIncrease,
                              float heightOffset, float zoomTime) {
    // Negating `forward` turns the focus toward the side where the camera stands, so a positive z
    // offset lands there. With distance 4, increase 0.25 and height offset 0.5 the offset is (0,
    // 1.5, 4).
    Finish(focusPoint, -forward, {0, distance * heightIncrease + heightOffset, distance}, zoomTime);
}

void CameraSweep::SweepToLookAtLivingPlayers(float minimumDistance, float heightIncrease, float heightOffset,
                                             float zoomTime, glm::vec2 edgeBuffer, glm::vec3 heightOfPlayers) {
    const std::vector<glm::vec3> heroes = LivingPlayerPositions();
    // With no hero to average, the focus falls back to the world origin, raised, and the facing
    // below to +z.
    const glm::vec3 focusPoint = AverageLivingPlayerPosition().value_or(glm::vec3(0.0f)) + heightOfPlayers;
    const glm::vec3 look = AverageLivingPlayerLookDirection().value_or(glm::vec3(0, 0, 1));
    // The view of a camera standing at the focus point and looking against the heroes' mean facing.
    const glm::mat4 view =
        glm::inverse(glm::translate(glm::mat4(1.0f), focusPoint) * glm::mat4_cast(FacingWithoutRoll(-look)));
    const engine::VirtualCamera* final = GetFinalCamera();
    // `fovY` is in degrees while the tangent later needs radians; 40 degrees stands in when there
    // is no final camera.
    const float fov = (final != nullptr ? final->fovY : 40.0f) * 0.017453292f;
    const glm::vec2 screen(GetWorld().ScreenSize());
    const float aspect = screen.y > 0 ? screen.x / screen.y : 16.0f / 9.0f;
    // Takes the larger of two distances: the one that fits everyone into the lens, and the one
    // that leaves the nearest hero `minimumDistance` ahead. If the smallest depth is -3 and the
    // minimum 5, the second is 8, which puts that hero at depth 5.
    float zoom = std::max(AmountToZoomToFrameAllPlayers(view, heroes, edgeBuffer, fov, aspect),
                          AmountToZoomToPutAllPlayersInFrontOfCamera(view, heroes) + minimumDistance);
    // Without a hero with a view both measures are minus infinity: stand at the minimum distance.
    if (!std::isfinite(zoom)) zoom = minimumDistance;
    // Measured from the focus point, so `zoom + far` is the depth from the pulled-back camera to
    // the farthest hero, and the camera rises in proportion to it.
    const float far = FarthestDistanceFromCamera(view, heroes);
    Finish(focusPoint, look, {0, (zoom + far) * heightIncrease + heightOffset, zoom}, zoomTime);
}

bool CameraSweep::AnyPlayersAlive() {
    sim::Frame* frame = sim::Frame::Current;
    if (frame == nullptr) return false;
    auto heroes = frame->GetAllCharacters();
    while (heroes.Next())
        if (LocalPlayerQueries::HasHealth(heroes.Current)) return true;
    return false;
}

std::vector<glm::vec3> CameraSweep::LivingPlayerPositions() {
    return LivingViews([](const engine::Object& view) { return view.Position(); });
}

std::optional<glm::vec3> CameraSweep::AverageLivingPlayerPosition() {
    return Mean(LivingPlayerPositions());
}

std::optional<glm::vec3> CameraSweep::AverageLivingPlayerLookDirection() {
    return Mean(LivingViews([](const engine::Object& view) { return view.Forward(); }));
}

float CameraSweep::AmountToZoomToFrameAllPlayers(const glm::mat4& view, const std::vector<glm::vec3>& heroes,
                                                 glm::vec2 buffer, float fovRadians, float aspect) {
    float zoom = -std::numeric_limits<float>::infinity();
    const float h = std::tan(fovRadians / 2);
    // A degenerate lens or aspect yields minus infinity, so the caller's maximum falls to the
    // other measure.
    if (!(h > 0) || !(aspect > 0) || !std::isfinite(h)) return zoom;
    for (const glm::vec3& hero : heroes) {
        const glm::vec3 p = Seen(view, hero);
        // A camera moved back by d sees a half height of (z + d) * h at depth z; setting that
        // equal to |y| plus the buffer gives d. For a 90 degree lens h is 1, so y = 3, buffer 1
        // and z = 2 need d = 2. The half width is `aspect` times larger, hence the extra division
        // for x.
        zoom = std::max({zoom, (buffer.x + std::abs(p.x)) / aspect / h - p.z, (buffer.y + std::abs(p.y)) / h - p.z});
    }
    return zoom;
}

float CameraSweep::AmountToZoomToPutAllPlayersInFrontOfCamera(const glm::mat4& view,
                                                              const std::vector<glm::vec3>& heroes) {
    float nearest = std::numeric_limits<float>::infinity();
    for (const glm::vec3& hero : heroes) nearest = std::min(nearest, Seen(view, hero).z);
    return -nearest;
}

float CameraSweep::FarthestDistanceFromCamera(const glm::mat4& view, const std::vector<glm::vec3>& heroes) {
    // Starting at 0 means heroes behind the focus point do not lower the result.
    float farthest = 0;
    for (const glm::vec3& hero : heroes) farthest = std::max(farthest, Seen(view, hero).z);
    return farthest;
}

} // namespace client
