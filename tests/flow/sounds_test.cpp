/*
 * Follows the sounds of the menu: music that fades from one track to another on a scene change,
 * keyed sounds played through a single player, and template sounds that play as copies. The music
 * test advances the world in small frames and reads volume and clip from the controller's source
 * as the fade runs. The other tests check what the source holds and what was logged, so no audio
 * has to be heard.
 */
#include "client/flow/menu/menu_sound.h"
#include "client/flow/menu/menu_ui_sound_singleton.h"
#include "client/flow/menu/music_controller.h"
#include "tests/flow/menu_fixture.h"

#include <gmock/gmock.h>

using namespace menu_test;
using client::MusicController;

namespace {

class MusicTest : public testing::Test {
protected:
    MusicTest() {
        RegisterTypes();
        // Loading Menu again builds a second controller, which is how the duplicate checked at the
        // end of the test comes about.
        world_.Scenes().Add("Menu", [](engine::World& w, engine::Scene&) {
            engine::Object& object = w.CreateObject("Music");
            object.SetActive(false);
            auto& music = object.AddComponent<MusicController>();
            music.menuMusic = "menu.wav";
            music.battleMusic = "battle.wav";
            object.SetActive(true);
        });
        world_.Scenes().Add("Arena", [](engine::World&, engine::Scene&) {});
        world_.LoadScene("Menu");
        world_.RunFrame(0.1f);
        // Kept across scene loads: the first controller outlives the menu scene that made it.
        music_ = MusicController::Instance();
    }
    /// Runs frames of a twentieth of a second for `seconds`, noting the highest volume heard.
    float Run(float seconds) {
        float loudest = 0;
        // The small margin absorbs rounding in the summed steps, so 0.5 seconds gives 10 frames
        // and not an eleventh.
        for (float t = 0; t < seconds - 1e-4f; t += 0.05f) {
            world_.RunFrame(0.05f);
            loudest = std::max(loudest, music_->Source()->volume);
        }
        return loudest;
    }

    engine::World world_;
    LogLines log_;
    MusicController* music_ = nullptr;
};

TEST_F(MusicTest, ASceneChangeFadesTheTrackOutAndTheSceneTrackInToItsVolume) {
    ASSERT_NE(music_, nullptr);
    EXPECT_EQ(music_->Source()->clip, "menu.wav");
    EXPECT_FLOAT_EQ(music_->Source()->volume, 0.1f);

    world_.LoadScene("Arena");
    Run(0.5f);
    EXPECT_EQ(music_->Source()->clip, "menu.wav");
    // The tolerance allows for a frame either way: fading 0.1 in a second changes the volume by
    // 0.005 per frame of 0.05 seconds.
    EXPECT_NEAR(music_->Source()->volume, 0.05f, 0.006f) << "halfway out";
    Run(0.6f);
    EXPECT_EQ(music_->Source()->clip, "battle.wav");
    EXPECT_LE(Run(1.2f), 0.05f) << "a fade-in never overshoots";
    // An exact comparison: the fade ends on the target itself, not on a sum of steps close to it.
    EXPECT_EQ(music_->Source()->volume, 0.05f);
    EXPECT_FALSE(music_->Fading());
    EXPECT_THAT(log_.lines, testing::Contains("Starting Battle Music"));

    world_.LoadScene("Menu");
    Run(2.5f);
    EXPECT_EQ(music_->Source()->clip, "menu.wav");
    EXPECT_EQ(music_->Source()->volume, 0.1f);
    EXPECT_THAT(log_.lines, testing::Contains("Starting Menu Music"));
    EXPECT_EQ(world_.FindAll<MusicController>(true).size(), 1u) << "the reloaded menu's duplicate goes";
}

class SoundPlayerTest : public testing::Test {
protected:
    SoundPlayerTest() { RegisterTypes(); }
    engine::World world_;
    LogLines log_;
};

TEST_F(SoundPlayerTest, KeysPlayTheirSoundOneAtATimeAndUnknownKeysOrNoPlayerWarn) {
    auto& trigger = world_.CreateObject("Button").AddComponent<client::SoundTrigger>();
    trigger.key = "click";
    trigger.Trigger();
    EXPECT_THAT(log_.lines, testing::ElementsAre("MenuUISoundSingleton could not be found"));

    auto& player = world_.CreateObject("Sounds").AddComponent<client::MenuUISoundSingleton>();
    player.soundAssets.soundList = {{"click", "ui_click.wav"}, {"back", "ui_back.wav"}};
    trigger.Trigger();
    player.PlaySound("back");
    ASSERT_NE(player.Source(), nullptr);
    EXPECT_EQ(player.Source()->clip, "ui_back.wav") << "the later sound is the one heard";
    player.PlaySound("missing");
    EXPECT_EQ(log_.lines.back(), "Key could not be found: missing");
    EXPECT_EQ(player.Source()->clip, "ui_back.wav");

    engine::Object& start = world_.CreateObject("Start");
    // Inactive while the key is set, since the trigger plays by itself when it starts. The clip
    // changing from back to click shows that it did.
    start.SetActive(false);
    start.AddComponent<client::StartSoundTrigger>().key = "click";
    start.SetActive(true);
    world_.RunFrame(0.1f);
    EXPECT_EQ(player.Source()->clip, "ui_click.wav");
}

} // namespace

namespace {

TEST_F(SoundPlayerTest, ASoundTemplatePlaysACopyFromItsStartPositionThatRemovesItselfWhenDone) {
    engine::Object& sounds = world_.CreateObject("Sounds");
    engine::Object& press = world_.CreateObject("Press", &sounds);
    press.SetActive(false);
    auto& sound = press.AddComponent<client::MenuSound>();
    sound.source = &press.AddComponent<engine::SoundSource>();
    sound.source->clip = "ui_click.wav";
    sound.audioStartPosition = 0.25f;
    press.SetActive(true);

    client::MenuSound& copy = sound.CreateNew();
    // Checked before any frame runs, because the copy removes itself and the reference must not be
    // used after that.
    EXPECT_EQ(copy.GetObject().Parent(), &sounds);
    EXPECT_EQ(copy.source->offset, 0.25f);
    EXPECT_EQ(sound.source->offset, 0) << "the template is left as it was";
    world_.RunFrame(0.1f);
    world_.RunFrame(0.1f);
    // The one child left is the template.
    EXPECT_EQ(sounds.ChildCount(), 1u) << "without a sound device the copy has nothing left to play";
}

} // namespace
