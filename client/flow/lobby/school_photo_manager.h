#pragma once

#include "client/foundation/singleton.h"
#include "platform/engine/gpu/image.h"
#include "platform/engine/scene/component.h"
#include "platform/engine/scene/handle.h"

#include <boost/describe.hpp>

#include <filesystem>
#include <functional>
#include <string>

namespace client {

/// Poses one hero for its card in the card studio scene: the hero's model, stripped to its looks and in the
/// menus' plain look, stands on this object. Pressing K asks the studio camera for a picture.
class SchoolPhotoManager : public engine::Component {
public:
    std::string spawnableHero; ///< The hero's id ("tarvick").
    BOOST_DESCRIBE_CLASS(SchoolPhotoManager, (), (spawnableHero), (), ())

    /// Builds the model of hero `id` under `parent`, or gives null for an unknown hero.
    using HeroBuilder = std::function<engine::Object*(const std::string& id, engine::Object& parent)>;
    /// The builder of the program that runs the studio; without one no hero is shown.
    static void SetHeroBuilder(HeroBuilder builder);

    engine::Object* HeroInstance() const { return heroInstance.Get(); }

protected:
    void Start() override;
    void Update() override;

private:
    engine::Handle<engine::Object> heroInstance;
};

/// The studio camera's side of a card picture: once `capture` is set, the program that draws the frame hands
/// the finished picture of the screen to `Capture`, which writes it as the posed hero's card.
class CreateCardSprite : public Singleton<CreateCardSprite> {
public:
    engine::Handle<engine::Object> outlineFrame; ///< The card's frame drawn around the hero; optional.
    engine::Handle<SchoolPhotoManager> manager;
    std::string spritePath = "cards/"; ///< Folder (with its trailing slash) the cards are written to.
    bool capture = false;
    BOOST_DESCRIBE_CLASS(CreateCardSprite, (), (outlineFrame, manager, spritePath, capture), (), ())

    /// The card file of the posed hero: `spritePath` + "card_" + its id + ".png".
    std::filesystem::path CardFile() const;
    /// Clears `capture` and writes `screen` as a PNG to `CardFile`, making its folder; gives the file. Throws
    /// without a posed hero or when the file cannot be written.
    std::filesystem::path Capture(const engine::Image& screen);
};

} // namespace client
