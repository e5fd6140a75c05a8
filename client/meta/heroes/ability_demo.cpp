/*
 * Turns an ability's name into a clip path and keeps at most one clip's scene built in the world.
 * Playing removes the old scene, instantiates the new one and looks for its camera; the file name
 * is recorded only once both exist. Each failure after the build began goes back through Stop, so
 * no half-built clip remains.
 */
#include "client/meta/heroes/ability_demo.h"

#include "client/assets/asset_db.h"
#include "platform/engine/data/template_library.h"
#include "platform/engine/platform/logger.h"
#include "platform/engine/world.h"

#include <cctype>

namespace client {

AbilityDemoPlayer::AbilityDemoPlayer() = default;
AbilityDemoPlayer::~AbilityDemoPlayer() = default;

std::string AbilityDemoPlayer::ClipOf(const std::string& abilityName, const std::filesystem::path& contentFolder) {
    if (abilityName.empty()) return {};
    std::string snake;
    for (std::size_t i = 0; i < abilityName.size(); ++i) {
        const auto c = static_cast<unsigned char>(abilityName[i]);
        // Each capital after the first letter gets its own underscore, so "HPUp" becomes "h_p_up".
        if (std::isupper(c) && i > 0) snake += '_';
        snake += static_cast<char>(std::tolower(c));
    }
    std::string file = "models/demos/" + snake + ".json";
    std::error_code error;
    // With the error code overload, a failed lookup gives an empty path instead of an exception.
    return std::filesystem::is_regular_file(contentFolder / file, error) ? file : std::string();
}

engine::TemplateLibrary& AbilityDemoPlayer::Templates() {
    const std::filesystem::path folder = AssetDB::ContentFolder();
    // A library is tied to the folder it was made with, so a changed content folder replaces it.
    if (!templates_ || folder != folder_) {
        templates_ = std::make_unique<engine::TemplateLibrary>(folder);
        folder_ = folder;
    }
    return *templates_;
}

void AbilityDemoPlayer::Play(const std::string& file) {
    Stop();
    if (file.empty()) return;
    try {
        engine::Object& scene = Templates().Instantiate(GetWorld(), file);
        // Kept before the camera is looked up, so that Stop can remove the scene if there is none.
        scene_ = &scene;
        camera_ = scene.GetComponentInChildren<engine::SceneCamera>();
    } catch (const std::exception& error) {
        engine::Logger::Warn("The demo clip " + file + " cannot be played: " + error.what());
        Stop();
        return;
    }
    if (!camera_.Get()) {
        engine::Logger::Warn("The demo clip " + file + " has no camera");
        Stop();
        return;
    }
    playing_ = file;
}

void AbilityDemoPlayer::Stop() {
    if (engine::Object* scene = scene_.Get()) GetWorld().Destroy(*scene);
    scene_ = nullptr;
    camera_ = nullptr;
    playing_.clear();
}

bool AbilityDemoPlayer::IsPlaying() const {
    return scene_.Get() != nullptr && camera_.Get() != nullptr;
}

} // namespace client
