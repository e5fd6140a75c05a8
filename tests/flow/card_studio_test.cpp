/*
 * Sets up a stage with a posed hero and a camera that writes card pictures, then checks the key
 * that asks for a picture, the file written and the refusal of an unknown hero. The last test ties
 * the studio's file name to the path the lobby card reads.
 */
#include "client/flow/lobby/school_photo_manager.h"
#include "client/flow/lobby/selected_hero_card.h"
#include "platform/engine/gpu/image.h"
#include "platform/engine/input/input.h"
#include "platform/engine/world.h"
#include "tests/flow/menu_fixture.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <unistd.h>

using namespace menu_test;

namespace {

class CardStudioTest : public testing::Test {
protected:
    CardStudioTest() {
        RegisterTypes();
        // The builder is static and outlives a test, so TearDown clears it again. Its null result
        // stands for a hero that is not known.
        client::SchoolPhotoManager::SetHeroBuilder([](const std::string& id, engine::Object& parent) {
            return id == "tarvick" ? &parent.GetWorld().CreateObject("Model", &parent) : nullptr;
        });
        std::filesystem::remove_all(folder_);
    }
    void TearDown() override {
        client::SchoolPhotoManager::SetHeroBuilder(nullptr);
        std::filesystem::remove_all(folder_);
    }
    /// A studio with `hero` on its stage; gives the camera.
    client::CreateCardSprite& Studio(const std::string& hero) {
        engine::Object& stage = world_.CreateObject("Stage");
        // Inactive while the manager is added, so that `spawnableHero` is already set when the
        // stage is switched on.
        stage.SetActive(false);
        auto& manager = stage.AddComponent<client::SchoolPhotoManager>();
        manager.spawnableHero = hero;
        stage.SetActive(true);
        auto& camera = world_.CreateObject("Camera").AddComponent<client::CreateCardSprite>();
        camera.manager = &manager;
        // Joining with an empty name ends the path in a separator.
        camera.spritePath = (folder_ / "").string();
        world_.RunFrame(0.1f);
        return camera;
    }

    // The process id keeps test processes that run at the same time out of each other's folder.
    std::filesystem::path folder_ =
        std::filesystem::temp_directory_path() / ("card_studio_" + std::to_string(getpid()));
    engine::World world_;
    LogLines log_;
};

TEST_F(CardStudioTest, KAsksForAPictureThatIsWrittenAsTheHerosCard) {
    client::CreateCardSprite& camera = Studio("tarvick");
    ASSERT_NE(world_.Find("Stage/Model"), nullptr) << "the hero is posed on the stage";
    EXPECT_FALSE(camera.capture);
    world_.GetInput().Push(engine::KeyEvent{engine::Key::J, true});
    world_.RunFrame(0.1f);
    EXPECT_FALSE(camera.capture) << "only K takes a picture";
    world_.GetInput().Push(engine::KeyEvent{engine::Key::K, true});
    world_.RunFrame(0.1f);
    EXPECT_TRUE(camera.capture);
    EXPECT_THAT(log_.lines, testing::Contains("Screen Capped"));

    // The key merely raises the flag; the test hands over the image itself, and Capture lowers the
    // flag again.
    const std::filesystem::path file = camera.Capture(engine::Image(8, 10, {255, 0, 0, 255}));
    EXPECT_FALSE(camera.capture);
    EXPECT_EQ(file, folder_ / "card_tarvick.png");
    EXPECT_TRUE(std::filesystem::is_regular_file(file));
    EXPECT_EQ(log_.lines.back(), "Your sprite has been created: " + file.string());
}

TEST_F(CardStudioTest, AnUnknownHeroIsNotPosedAndGivesNoCard) {
    client::CreateCardSprite& camera = Studio("nobody");
    EXPECT_EQ(world_.Find("Stage/Model"), nullptr);
    EXPECT_THROW(camera.Capture(engine::Image(4, 4)), std::runtime_error);
    EXPECT_FALSE(std::filesystem::exists(folder_));
}

TEST(SelectedHeroCardTest, NamesTheCardTheStudioWrites) {
    // The id is lowercased, which matches the card_tarvick.png written above.
    EXPECT_EQ(client::SelectedHeroCard::CardOf("Tarvick"), "cards/card_tarvick.png");
}

} // namespace
