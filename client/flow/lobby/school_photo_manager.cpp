/*
 * Poses one hero for a photo and saves a screen image as that hero's card. Start builds and
 * dresses the model, the K key seen in Update raises the `capture` flag on the CreateCardSprite
 * instance, and Capture lowers the flag and writes the PNG it is given.
 */
#include "client/flow/lobby/school_photo_manager.h"

#include "client/match/views/hero_looks.h"
#include "platform/engine/input/input.h"
#include "platform/engine/platform/logger.h"
#include "platform/engine/scene/object.h"
#include "platform/engine/world.h"

#include <stdexcept>

namespace client {

namespace {

SchoolPhotoManager::HeroBuilder& Builder() {
    static SchoolPhotoManager::HeroBuilder builder;
    return builder;
}

} // namespace

void SchoolPhotoManager::SetHeroBuilder(HeroBuilder builder) {
    Builder() = std::move(builder);
}

void SchoolPhotoManager::Start() {
    // The builder must be installed before Start runs, as the build is not tried again later.
    if (!Builder() || spawnableHero.empty()) return;
    engine::Object* view = Builder()(spawnableHero, GetObject());
    if (!view) {
        engine::Logger::Warn("No hero " + spawnableHero + " to photograph");
        return;
    }
    StripToHeroLooks(*view);
    WearMenuLook(*view);
    heroInstance = view;
}

void SchoolPhotoManager::Update() {
    if (!GetWorld().GetInput().GetKeyDown(engine::Key::K)) return;
    engine::Logger::Info("Screen Capped");
    if (CreateCardSprite* camera = CreateCardSprite::Instance()) camera->capture = true;
}

std::filesystem::path CreateCardSprite::CardFile() const {
    const SchoolPhotoManager* posed = manager.Get();
    if (!posed || !posed->HeroInstance()) throw std::runtime_error("No hero is posed for a card");
    // The path is joined as plain text, so `spritePath` needs its trailing separator: "cards/"
    // gives "cards/card_X.png", but "cards" gives "cardscard_X.png".
    return std::filesystem::path(spritePath + "card_" + posed->spawnableHero + ".png");
}

std::filesystem::path CreateCardSprite::Capture(const engine::Image& screen) {
    // Lowered before CardFile can throw, so a failed capture uses up its request.
    capture = false;
    const std::filesystem::path file = CardFile();
    // A bare file name has no parent folder to create.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path());
    screen.SavePng(file.string());
    engine::Logger::Info("Your sprite has been created: " + file.string());
    return file;
}

} // namespace client
