/*
 * Builds the sample menu in a world, steps that world by fixed frames, renders it to a 1280 x 720
 * image without a window and checks the result by pixel brightness. SetUp links the pieces: the
 * menu lives in the world, and the UI pass is an overlay on the scene renderer, so each image from
 * Frames includes the UI. The test saves both screens as PNG files before it judges them, which
 * leaves a picture to look at when an expectation fails.
 */
#include "platform/engine/gpu/image.h"
#include "platform/engine/scene_drawing/scene_renderer.h"
#include "platform/engine/widgets/button.h"
#include "platform/engine/widgets/rect_transform.h"
#include "platform/engine/widgets/theme.h"
#include "platform/engine/widgets/ui_renderer.h"
#include "tests/engine/gpu/render_fixture.h"
#include "tests/flow/menu_fixture.h"

#include <filesystem>

using namespace menu_test;

namespace {

/// The sample menu drawn offscreen at 1280 x 720.
class MenuShotTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        world_ = std::make_unique<engine::World>();
        menu_ = std::make_unique<SampleMenu>(*world_);
        renderer_ = std::make_unique<engine::SceneRenderer>([] { return glm::ivec2(1280, 720); });
        ui_ = std::make_unique<engine::UiRenderer>(engine::Theme::Default(), Content);
        renderer_->AddOverlay(ui_->Pass());
    }
    // Advances simulated time by count/60 seconds, so 30 frames are half a second whatever the
    // real speed, then renders once. A count of zero renders the world as it stands.
    engine::Image Frames(int count) {
        for (int i = 0; i < count; ++i) world_->RunFrame(1.0f / 60);
        return renderer_->RenderToImage(*world_, {1280, 720});
    }
    /// How many pixels of `image` inside the laid-out rectangle of `path` are much brighter than the backdrop.
    int LitPixels(const engine::Image& image, std::string_view path) const {
        // The rectangle comes from layout, so at least one frame should have run before this is
        // read.
        const engine::Rect rect = world_->Find(path)->GetComponent<engine::RectTransform>()->LaidOut();
        int lit = 0;
        // Samples every fourth pixel both ways, so the result counts grid points: a 200 x 64
        // rectangle gives at most 50 * 16 = 800.
        for (int y = static_cast<int>(rect.position.y); y < static_cast<int>(rect.position.y + rect.size.y); y += 4)
            for (int x = static_cast<int>(rect.position.x); x < static_cast<int>(rect.position.x + rect.size.x);
                 x += 4) {
                const glm::ivec4 p = glm::ivec4(image.At(x, y));
                // The sum of red, green and blue must pass 330, an average above 110 per channel;
                // alpha is left out.
                if (p.x + p.y + p.z > 330) ++lit;
            }
        return lit;
    }

    std::unique_ptr<engine::World> world_;
    std::unique_ptr<SampleMenu> menu_;
    std::unique_ptr<engine::SceneRenderer> renderer_;
    std::unique_ptr<engine::UiRenderer> ui_;
};

TEST_F(MenuShotTest, BothScreensDrawTheirPanelAndButtonOneAtATime) {
    std::filesystem::create_directories(SKIRLANE_SHOTS_DIR);
    Frames(1);
    client::MenuUIAnimator::Instance()->SetLoaded(true);
    const engine::Image front = Frames(30);
    front.SavePng(std::string(SKIRLANE_SHOTS_DIR) + "/menu_front.png");
    EXPECT_GT(LitPixels(front, "UI/Front/Panel/Play"), 200);

    world_->Find("UI/Front/Panel/Play")->GetComponent<engine::Button>()->Click();
    const engine::Image practice = Frames(30);
    practice.SavePng(std::string(SKIRLANE_SHOTS_DIR) + "/menu_practice.png");
    EXPECT_TRUE(PracticeScreen::IsScreenVisible());
    EXPECT_GT(LitPixels(practice, "UI/Practice/Panel/Title bar/Title"), 20);
    const glm::ivec4 centre = glm::ivec4(practice.At(640, 360));
    const glm::ivec4 corner = glm::ivec4(practice.At(20, 20));
    EXPECT_NE(centre, corner) << "a panel covers the middle of the backdrop";
}

} // namespace
