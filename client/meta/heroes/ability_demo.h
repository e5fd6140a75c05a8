#pragma once

#include "platform/engine/scene/component.h"
#include "platform/engine/scene/handle.h"
#include "platform/engine/scene_drawing/scene_camera.h"

#include <boost/describe.hpp>

#include <filesystem>
#include <memory>
#include <string>

namespace engine {
class TemplateLibrary;
}

namespace client {

/// Plays an ability's demo clip: a short looping scene of the ability's hero using it on a training dummy,
/// authored as a template ("models/demos/<ability>.json") that stands far below the menus and films itself with
/// its own camera into a texture. One clip plays at a time; the scene is built on `Play` and removed on `Stop`,
/// so that nothing draws for it while no clip shows.
class AbilityDemoPlayer : public engine::Component {
public:
    BOOST_DESCRIBE_CLASS(AbilityDemoPlayer, (), (), (), ())

    AbilityDemoPlayer();
    ~AbilityDemoPlayer() override;
    AbilityDemoPlayer(const AbilityDemoPlayer&) = delete;
    AbilityDemoPlayer& operator=(const AbilityDemoPlayer&) = delete;

    /// The clip template of an ability, by the ability asset's name ("BankShot" -> "models/demos/bank_shot.json"),
    /// or empty when the content has none.
    static std::string ClipOf(const std::string& abilityName, const std::filesystem::path& contentFolder);

    /// Starts the clip `file` (a template path below the content folder) from its beginning, in place of any
    /// clip playing; a clip that cannot be built is logged and leaves nothing playing.
    void Play(const std::string& file);
    /// Removes the playing clip's scene.
    void Stop();
    /// True while a clip's scene stands and films itself.
    [[nodiscard]] bool IsPlaying() const;
    /// The camera of the playing clip, or null.
    [[nodiscard]] engine::SceneCamera* Camera() const { return camera_.Get(); }
    [[nodiscard]] const std::string& Playing() const { return playing_; }

protected:
    void OnDisable() override { Stop(); }
    void OnDestroy() override { Stop(); }

private:
    engine::TemplateLibrary& Templates();

    std::string playing_;
    engine::Handle<engine::Object> scene_;
    engine::Handle<engine::SceneCamera> camera_;
    std::filesystem::path folder_;
    std::unique_ptr<engine::TemplateLibrary> templates_;
};

} // namespace client
