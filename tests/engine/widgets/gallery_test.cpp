/*
 * Loads the widget gallery scene from the content folder, draws it offscreen and checks both
 * widget state and pixels. Input goes into the world's queue, a frame consumes it, and the picture
 * drawn afterwards is kept for the next pixel reads and coordinate conversions. The tests cover
 * layout at several screen sizes, clicking, typing, dragging and scrolling, the number of draw
 * calls, cameras shown in widgets, picture modes and drawing from within the world's own frame.
 * Positions come from laid out rectangles, so a frame has to run before they are asked for.
 */
#include "platform/engine/animation/animator.h"
#include "platform/engine/data/template_library.h"
#include "platform/engine/engine_components.h"
#include "platform/engine/gpu/frame_stats.h"
#include "platform/engine/gpu/image.h"
#include "platform/engine/gpu/render_texture.h"
#include "platform/engine/gpu/texture.h"
#include "platform/engine/scene_drawing/graphics_types.h"
#include "platform/engine/scene_drawing/particle_emitter.h"
#include "platform/engine/scene_drawing/scene_camera.h"
#include "platform/engine/scene_drawing/scene_renderer.h"
#include "platform/engine/widgets/button.h"
#include "platform/engine/widgets/dropdown.h"
#include "platform/engine/widgets/image_view.h"
#include "platform/engine/widgets/rect_transform.h"
#include "platform/engine/widgets/scroll_view.h"
#include "platform/engine/widgets/slider.h"
#include "platform/engine/widgets/text.h"
#include "platform/engine/widgets/text_input.h"
#include "platform/engine/widgets/toggle.h"
#include "platform/engine/widgets/ui_canvas.h"
#include "platform/engine/widgets/ui_renderer.h"
#include "platform/engine/widgets/widget_input.h"
#include "platform/engine/widgets/widget_types.h"
#include "platform/engine/world.h"
#include "tests/engine/gpu/render_fixture.h"

#include <filesystem>

using namespace engine;

namespace {

const std::filesystem::path Content = std::filesystem::path(SKIRLANE_SOURCE_DIR) / "content";

/// The widget gallery scene loaded from data, with its two animators, drawn offscreen.
class GalleryTest : public RenderTest {
protected:
    // The order matters: the base fixture comes first, the types are registered before any data
    // that names them is read, and the controllers are added before the scene with the animators
    // is loaded.
    void SetUp() override {
        RenderTest::SetUp();
        RegisterGraphicsTypes();
        RegisterWidgetTypes();
        RegisterEngineComponents();
        world_ = std::make_unique<World>();
        library_ = std::make_unique<TemplateLibrary>(Content);
        // The callback gives a fixed size; Frames passes its own size to RenderToImage instead.
        renderer_ = std::make_unique<SceneRenderer>([] { return glm::ivec2(1280, 720); });
        ui_ = std::make_unique<UiRenderer>(Theme::Default(), Content);
        // As an overlay the interface is drawn over the scene, in the same picture that the pixel
        // checks read.
        renderer_->AddOverlay(ui_->Pass());
        for (const char* name : {"widget_gallery_figure", "widget_gallery_ui"}) {
            const std::string file = "scenes/" + std::string(name) + ".json";
            AnimatorControllers::Add(
                name, std::make_shared<Controller>(ReadRecord<Controller>(library_->Document(file), file)));
        }
        world_->Scenes().Add("Gallery", library_->SceneFrom("scenes/widget_gallery.json"));
        world_->LoadScene("Gallery");
    }

    // Throws instead of returning null, so a renamed object fails the test with its path in the
    // message.
    Object& Find(std::string_view path) const {
        Object* found = world_->Find(path);
        if (!found) throw std::runtime_error("no object " + std::string(path));
        return *found;
    }
    template <class T>
    T& Get(std::string_view path) const {
        // Same rule as Find: a missing component ends the test with the path, and callers can use
        // the reference unchecked.
        T* component = Find(path).GetComponent<T>();
        if (!component) throw std::runtime_error("no component on " + std::string(path));
        return *component;
    }
    // In the picture's pixels, y down, as of the last layout. Ask again after anything has
    // scrolled or moved.
    glm::vec2 Centre(std::string_view path) const { return Get<RectTransform>(path).LaidOut().Centre(); }

    /// Runs `count` frames of a sixtieth of a second and draws the last at `size`.
    Image Frames(int count, glm::ivec2 size = {1280, 720}) {
        for (int i = 0; i < count; ++i) world_->RunFrame(1.0f / 60);
        // Drawn once after the loop, so the frames before the last are simulated without being
        // rendered here.
        shown_ = renderer_->RenderToImage(*world_, size);
        return shown_;
    }
    // Turns a picture position, y down, into a window position, y up: in a picture 720 high, y 200
    // becomes 520. The height is that of the last picture, so a frame must have been drawn before
    // any input is pushed.
    glm::vec2 Window(glm::vec2 point) const { return {point.x, static_cast<float>(shown_.Height()) - point.y}; }
    // Press and release fall into separate frames, so the widgets see the button held down before
    // it is let go. The picture is redrawn after each, at the default size.
    void Click(glm::vec2 point) {
        world_->GetInput().Push(MouseButtonEvent{MouseButton::Left, true, Window(point)});
        Frames(1);
        world_->GetInput().Push(MouseButtonEvent{MouseButton::Left, false, Window(point)});
        Frames(1);
    }
    void Drag(glm::vec2 from, glm::vec2 to) {
        world_->GetInput().Push(MouseButtonEvent{MouseButton::Left, true, Window(from)});
        Frames(1);
        // Moves in four equal steps, one a frame, so a drag of 90 pixels arrives as moves of 22.5
        // and ends exactly on the target before the release.
        for (int step = 1; step <= 4; ++step) {
            world_->GetInput().Push(MouseMoveEvent{Window(from + (to - from) * (static_cast<float>(step) / 4))});
            Frames(1);
        }
        world_->GetInput().Push(MouseButtonEvent{MouseButton::Left, false, Window(to)});
        Frames(1);
    }
    // Fractions are cut off, and the point must lie inside the last picture.
    glm::ivec4 Pixel(glm::vec2 point) const {
        return glm::ivec4(shown_.At(static_cast<int>(point.x), static_cast<int>(point.y)));
    }

    std::unique_ptr<World> world_;
    std::unique_ptr<TemplateLibrary> library_;
    std::unique_ptr<SceneRenderer> renderer_;
    std::unique_ptr<UiRenderer> ui_;
    // The last picture drawn. Window takes its height and Pixel its colours, so both follow the
    // size given to Frames.
    Image shown_;
};

// Shared areas of up to one square pixel are let through, so rounding along a common edge is no
// overlap: a strip 0.01 wide and 50 high counts as 0.5.
bool Overlap(const Rect& a, const Rect& b) {
    const Rect both = a.Intersection(b);
    return both.size.x * both.size.y > 1;
}

TEST_F(GalleryTest, LooksTheSameFromFourByThreeToTwentyOneByNine) {
    std::filesystem::create_directories(SKIRLANE_SHOTS_DIR);
    for (const glm::ivec2 size : {glm::ivec2(1280, 720), glm::ivec2(1024, 768), glm::ivec2(2560, 1080)}) {
        const std::string name = std::to_string(size.x) + "x" + std::to_string(size.y);
        SCOPED_TRACE(name);
        // Frames simulates before it draws, so this call makes one drawing at the new size before
        // the frames that are judged. The 90 that follow are a second and a half, in which the
        // animators and sparks get going.
        Frames(1, size);
        const Image image = Frames(90, size);
        image.SavePng(std::string(SKIRLANE_SHOTS_DIR) + "/widget_gallery_" + name + ".png");

        const Rect screen{{0, 0}, glm::vec2(size)};
        // Counts the texts compared, so that the loops below cannot pass by finding nothing.
        std::size_t checked = 0;
        for (const UiCanvas* canvas : CanvasesInOrder(*world_)) {
            std::vector<std::pair<std::string, Rect>> texts;
            for (const WidgetNode& node : canvas->Nodes()) {
                auto* text = dynamic_cast<Text*>(node.widget.Get());
                // Empty and fully transparent texts show nothing, so they may lie anywhere.
                if (!text || text->text.empty() || node.alpha <= 0) continue;
                Rect rect = node.place.rect;
                if (node.clip) {
                    // A clipped text counts with its visible part: a row scrolled out of the list
                    // is skipped, and one cut by the list's edge is not reported as cut off.
                    rect = rect.Intersection(*node.clip);
                    if (rect.size.x * rect.size.y <= 1) continue;
                } else {
                    // Without a clip the whole rectangle must be on screen, to within half a
                    // pixel.
                    const glm::vec2 kept = rect.Intersection(screen).size;
                    EXPECT_NEAR(kept.x, rect.size.x, 0.5f) << text->GetObject().Path() << " is cut off";
                    EXPECT_NEAR(kept.y, rect.size.y, 0.5f) << text->GetObject().Path() << " is cut off";
                }
                texts.emplace_back(text->GetObject().Path(), rect);
            }
            // Texts of one canvas never run into each other; name tags in the world may pass over the screen's.
            for (std::size_t i = 0; i < texts.size(); ++i)
                for (std::size_t j = i + 1; j < texts.size(); ++j)
                    EXPECT_FALSE(Overlap(texts[i].second, texts[j].second))
                        << texts[i].first << " and " << texts[j].first;
            checked += texts.size();
        }
        EXPECT_GT(checked, 20u);
        for (const char* a : {"UI/Tabs", "UI/Controls", "UI/Roster", "UI/Toast"})
            for (const char* b : {"UI/Tabs", "UI/Controls", "UI/Roster", "UI/Toast"})
                if (std::string_view(a) < b)
                    EXPECT_FALSE(Overlap(Get<RectTransform>(a).LaidOut(), Get<RectTransform>(b).LaidOut())) << a << b;

        // Much red and green with little blue is what makes yellow here.
        const glm::ivec4 play = Pixel(Centre("UI/Controls/Items/Actions/Play") + glm::vec2(-60, 0));
        EXPECT_GT(play.x, 200);
        EXPECT_GT(play.y, 140);
        EXPECT_LT(play.z, 120) << "the primary button is warm yellow";

        // An assertion that fails leaves the test at once, so the pointer can be used below.
        const SceneCamera* camera = SceneCamera::Main(*world_);
        ASSERT_NE(camera, nullptr);
        const auto body =
            camera->WorldToScreen(Find("Figure/Body").Position() + glm::vec3(0, 0.6f, 0), glm::vec2(size));
        if (!body) FAIL() << "body is empty";
        const glm::ivec4 red = Pixel(glm::vec2(*body));
        // Compares the channels with each other instead of with a fixed colour, which leaves room
        // for shading.
        EXPECT_GT(red.x, red.y + 40) << "the hero's red coat at the middle of the view";

        const auto sparks =
            camera->WorldToScreen(Find("Brazier/Sparks").Position() + glm::vec3(0, 0.8f, 0), glm::vec2(size));
        if (!sparks) FAIL() << "sparks is empty";
        EXPECT_GT(Get<ParticleEmitter>("Brazier/Sparks").System()->Particles().size(), 20u);
        // Leaves out just the pixel search for this size, so checks that apply to all sizes have
        // to stand above this line.
        if (WidgetInput::Of(*world_).WidgetAt(glm::vec2(*sparks))) continue; // behind a panel on narrow screens
        int bright = 0;
        // The search area grows with the height: 40 pixels each way at 720 and 60 at 1080, in
        // steps of a tenth. Integer division would make that step zero for heights below 180, and
        // the loops would never end.
        const int reach = 40 * size.y / 720;
        for (int dy = -reach; dy <= reach; dy += reach / 10)
            for (int dx = -reach; dx <= reach; dx += reach / 10) {
                const glm::ivec4 p = Pixel(glm::vec2(*sparks) + glm::vec2(dx, dy));
                if (p.x > 225 && p.y > 190) ++bright;
            }
        EXPECT_GT(bright, 3) << "sparks over the brazier";
    }
}

TEST_F(GalleryTest, ClicksTypesDragsAndScrollsThroughHitTesting) {
    // Click positions need a finished layout, and Window needs a drawn picture.
    Frames(2);
    auto& sparks = Get<ParticleEmitter>("Brazier/Sparks");
    // Stopped first, so that playing can be true below only through the click.
    sparks.Stop();
    Click(Centre("UI/Controls/Items/Actions/Play"));
    EXPECT_TRUE(sparks.playing) << "Play is bound to the sparks' Play operation";

    auto& name = Get<TextInput>("UI/Controls/Items/Name");
    const Rect field = Get<RectTransform>("UI/Controls/Items/Name").LaidOut();
    Click(field.Centre());
    ASSERT_TRUE(name.HasFocus());
    // Sixteen characters get in, four for "Pip " and twelve for the tag, and the trailing "xx"
    // does not.
    world_->GetInput().Push(TextEvent{"Pip <color=#f00>xx"});
    Frames(1);
    EXPECT_EQ(name.text, "Pip <color=#f00>");
    // One pixel inside the left edge at half height, where the ring runs straight.
    const glm::ivec4 border = Pixel({field.position.x + 1, field.Centre().y});
    EXPECT_GT(border.y, 170);
    EXPECT_LT(border.x, 160) << "a focused field has an accent ring";
    int red = 0;
    // Scans the field in every column and every second row, leaving out four pixels at the top and
    // bottom. A single strongly red pixel would mean that the tag had been applied as markup.
    for (float x = field.position.x; x < field.position.x + field.size.x; x += 1)
        for (float y = field.position.y + 4; y < field.position.y + field.size.y - 4; y += 2) {
            const glm::ivec4 p = Pixel({x, y});
            if (p.x > 180 && p.y < 90 && p.z < 90) ++red;
        }
    EXPECT_EQ(red, 0) << "typed markup stays as written, uncoloured";

    auto& volume = Get<Slider>("UI/Controls/Items/Volume/Slider");
    const Rect track = Get<RectTransform>("UI/Controls/Items/Volume/Slider").LaidOut();
    // The pointer ends 300 pixels beyond the track, and the value still stops at 1.
    Drag({track.position.x + track.size.x * 0.6f, track.Centre().y},
         {track.position.x + track.size.x + 300, track.Centre().y});
    EXPECT_FLOAT_EQ(volume.value, 1);
    // Unlike a drag, SetValue keeps a number outside the range; only the drawing is limited to the
    // track.
    volume.SetValue(7);
    Frames(1);
    // At the far end the knob's centre lies half the track's height before the edge. The sample is
    // taken 0.35 of the height below that centre.
    const glm::ivec4 knob =
        Pixel({track.position.x + track.size.x - track.size.y / 2, track.Centre().y + track.size.y * 0.35f});
    EXPECT_GT(knob.x + knob.y + knob.z, 600) << "a value past the end is drawn at the end";
    EXPECT_FLOAT_EQ(volume.value, 7);

    auto& list = Get<ScrollView>("UI/Roster/List");
    const glm::vec2 listCentre = Centre("UI/Roster/List");
    // The pointer is moved over the list first, because the wheel acts on what lies under it.
    world_->GetInput().Push(MouseMoveEvent{Window(listCentre)});
    world_->GetInput().Push(WheelEvent{{0, -2}});
    Frames(1);
    // Two notches down scroll by 120, sixty units each.
    EXPECT_FLOAT_EQ(list.offset.y, 120);
    auto& row = Get<Button>("UI/Roster/List/Content/Row 5");
    int rowClicks = 0;
    auto subscription = row.clicked.Subscribe([&] { ++rowClicks; });
    const glm::vec2 onRow = Centre("UI/Roster/List/Content/Row 5");
    // Dragging up by 90 scrolls on from 120 to 210. The press began on a row, and the count shows
    // that turning into a scroll cancels its click.
    Drag(onRow, onRow - glm::vec2(0, 90));
    EXPECT_FLOAT_EQ(list.offset.y, 210);
    EXPECT_EQ(rowClicks, 0);
    // The row has moved up with the drag, so its centre is looked up again instead of reusing
    // onRow.
    Click(Centre("UI/Roster/List/Content/Row 5"));
    EXPECT_EQ(rowClicks, 1);

    auto& region = Get<Dropdown>("UI/Controls/Items/Region");
    Click(Centre("UI/Controls/Items/Region"));
    ASSERT_TRUE(region.IsOpen());
    std::filesystem::create_directories(SKIRLANE_SHOTS_DIR);
    shown_.SavePng(std::string(SKIRLANE_SHOTS_DIR) + "/widget_gallery_dropdown.png");
    // Sampled four tenths of the width to the right of the option's centre, away from the middle
    // of the row.
    const glm::ivec4 listPixel =
        Pixel(region.OptionRect(3).Centre() + glm::vec2(region.OptionRect(3).size.x * 0.4f, 0));
    EXPECT_NEAR(listPixel.x, 61, 25) << "the raised list is drawn over the field below";
    // Options count from zero, so this picks the third.
    Click(region.OptionRect(2).Centre());
    EXPECT_EQ(region.SelectedText(), "South America");

    auto& music = Get<Toggle>("UI/Controls/Items/Music/Toggle");
    Click(Centre("UI/Controls/Items/Music/Toggle"));
    EXPECT_FALSE(music.on);

    // A corner pixel from before the dialog opens, to compare with the same pixel behind the
    // backdrop.
    const glm::ivec4 before = Pixel({4, 4});
    Click(Centre("UI/Controls/Items/Actions/Quit"));
    ASSERT_TRUE(Find("UI/Dialog").ActiveSelf());
    Frames(1);
    std::filesystem::create_directories(SKIRLANE_SHOTS_DIR);
    shown_.SavePng(std::string(SKIRLANE_SHOTS_DIR) + "/widget_gallery_dialog.png");
    const glm::ivec4 dimmed = Pixel({4, 4});
    EXPECT_LT(dimmed.x + dimmed.y + dimmed.z, (before.x + before.y + before.z) * 2 / 3) << "the backdrop dims the view";
    // Stopped again, so a click that got through the dialog would show as playing.
    sparks.Stop();
    Click(Centre("UI/Controls/Items/Actions/Play"));
    EXPECT_FALSE(sparks.playing) << "the dialog blocks the buttons below";
    Click(Centre("UI/Dialog/Window/Buttons/Cancel"));
    EXPECT_FALSE(Find("UI/Dialog").ActiveSelf());
    // The same click works once the dialog is closed, so it was the dialog that held it back and
    // not a wrong position.
    Click(Centre("UI/Controls/Items/Actions/Play"));
    EXPECT_TRUE(sparks.playing);
}

TEST_F(GalleryTest, TheInterfaceIsDrawnInAFewBatches) {
    Frames(2);
    auto& canvas = Get<UiCanvas>("UI");
    // The scene is first measured without its interface; the difference between the two
    // measurements is the interface's share.
    canvas.SetEnabled(false);
    // The result is dropped on purpose: it clears what earlier frames have counted.
    TakeFrameStats();
    Frames(1);
    const FrameStats world = TakeFrameStats();
    canvas.SetEnabled(true);
    Frames(1);
    const FrameStats withInterface = TakeFrameStats();
    const auto widgets = static_cast<std::int64_t>(canvas.Nodes().size());
    // Keeps the bound below meaningful. With 100 widgets, for instance, the interface may add at
    // most 49 draws.
    ASSERT_GT(widgets, 80);
    // Batches break only where the clip changes (the list, the name field) and where text switches between the
    // atlases of its faces and sizes, so far fewer draws than widgets.
    EXPECT_LT(withInterface.drawCalls - world.drawCalls, widgets / 2) << widgets << " widgets";
}

TEST_F(GalleryTest, ACameraDrawsIntoATextureThatAWidgetShows) {
    Object& portrait = world_->CreateObject("Portrait camera");
    // Stands three units along z at 1.6 height and is turned half round to look back towards the
    // figure.
    portrait.local.position = {0, 1.6f, 3};
    portrait.local.SetEulerDegrees({0, 180, 0});
    auto& camera = portrait.AddComponent<SceneCamera>();
    camera.projection = Projection::Orthographic;
    camera.orthographicHeight = 2.4f;
    // A texture size makes this a camera that draws into its own picture, which the widget below
    // shows.
    camera.textureWidth = camera.textureHeight = 128;
    // Magenta, so the background of the card cannot be taken for anything in the gallery.
    camera.clearColour = {1, 0, 1, 1};
    camera.depth = 5;
    Object& card = world_->CreateObject("Card", &Find("UI"));
    auto& place = card.AddComponent<RectTransform>();
    // With anchors and pivot at the top left, the offset is the card's corner on the canvas: it
    // covers 540 to 740 across and 300 to 500 down.
    place.anchorMin = place.anchorMax = place.pivot = {0, 0};
    place.offset = {540, 300};
    place.size = {200, 200};
    card.AddComponent<CameraImage>().camera = &camera;
    // Holds even though this camera was given a depth of 5.
    EXPECT_EQ(SceneCamera::Main(*world_), &Get<SceneCamera>("Camera")) << "texture cameras are not the main one";

    Frames(3);
    const glm::ivec4 corner = Pixel({545, 305});
    EXPECT_GT(corner.x, 230);
    EXPECT_LT(corner.y, 30);
    EXPECT_GT(corner.z, 230) << "the card's clear colour";
    // Halfway across the card and 170 of its 200 units down.
    const glm::ivec4 middle = Pixel({640, 470});
    EXPECT_GT(middle.x, middle.y + 40) << "the hero's red coat low in the card";
    EXPECT_LT(middle.z, 200);
}

TEST_F(GalleryTest, PicturesAreSlicedFilledAndKeptInProportion) {
    // Hides the gallery's interface, so the samples below see the pictures alone.
    Find("UI").SetActive(false);
    Object& holder = world_->CreateObject("Pictures");
    holder.AddComponent<UiCanvas>();
    // An 8 x 4 picture: a red frame one pixel wide around white.
    Image inner(8, 4, {255, 255, 255, 255});
    for (int x = 0; x < 8; ++x) {
        inner.Set(x, 0, {255, 0, 0, 255});
        inner.Set(x, 3, {255, 0, 0, 255});
    }
    for (int y = 0; y < 4; ++y) {
        inner.Set(0, y, {255, 0, 0, 255});
        inner.Set(7, y, {255, 0, 0, 255});
    }
    // Nearest filtering keeps the one pixel frame sharp when enlarged, so the checks can ask for
    // exact colours.
    auto texture = std::make_shared<Texture>(inner, TextureOptions{.filter = TextureFilter::Nearest});
    // Places a picture with its top left corner at `at`; all of them share the one texture.
    auto make = [&](std::string name, glm::vec2 at, glm::vec2 size) -> ImageView& {
        Object& object = world_->CreateObject(std::move(name), &holder);
        auto& place = object.AddComponent<RectTransform>();
        place.anchorMin = place.anchorMax = place.pivot = {0, 0};
        place.offset = at;
        place.size = size;
        auto& image = object.AddComponent<ImageView>();
        image.SetTexture(texture);
        return image;
    };
    ImageView& sliced = make("Sliced", {100, 100}, {400, 200});
    sliced.kind = ImageKind::NineSlice;
    sliced.insets = {1, 1, 1, 1};
    // One source pixel of border becomes ten units, so the left slice covers x 100 to 110 and the
    // sample at 105 lies in its middle.
    sliced.sliceScale = 10;
    // The tint multiplies: the white centre ends up with half its blue, while the red frame has no
    // blue to lose.
    sliced.colour = {1, 1, 0.5f, 1};
    // Keeping proportions is the default that the checks below rely on. The 8 x 4 picture becomes
    // 200 x 100 in the square and covers y 150 to 250, and its red edge is 25 units thick. So y
    // 140 is outside and y 160 is on the edge.
    EXPECT_TRUE(make("Kept", {600, 100}, {200, 200}).keepProportions);
    ImageView& pie = make("Pie", {900, 100}, {200, 200});
    pie.kind = ImageKind::Radial;
    pie.fill = 0.25f;
    // Without a texture the pie is filled with its plain colour.
    pie.SetTexture(nullptr);
    pie.colour = {1, 0, 0, 1};

    Frames(1);
    EXPECT_EQ(Pixel({105, 200}), glm::ivec4(255, 0, 0, 255)) << "the left slice keeps ten units of red";
    const glm::ivec4 middle = Pixel({300, 200});
    EXPECT_EQ(glm::ivec2(middle), glm::ivec2(255, 255)) << "the stretched middle";
    EXPECT_NEAR(middle.z, 128, 2) << "tinted";
    EXPECT_EQ(glm::ivec3(Pixel({300, 105})), glm::ivec3(255, 0, 0)) << "the top slice, ten units high";
    const glm::ivec4 above = Pixel({700, 140});
    EXPECT_NE(glm::ivec3(above), glm::ivec3(255, 0, 0)) << "a 2:1 picture in a square leaves room above";
    EXPECT_EQ(glm::ivec3(Pixel({700, 160})), glm::ivec3(255, 0, 0)) << "its top edge";
    auto red = [](glm::ivec4 pixel) { return pixel.x > 200 && pixel.y < 60; };
    // The pie's centre is (1000, 200), so the three samples lie in the upper right, upper left and
    // lower right quarters.
    EXPECT_TRUE(red(Pixel({1050, 150}))) << "a quarter from the top, clockwise: the upper right";
    EXPECT_FALSE(red(Pixel({950, 150})));
    EXPECT_FALSE(red(Pixel({1050, 250})));
}

TEST_F(GalleryTest, TheWorldDrawsThroughItAtItsDrawingStep) {
    const glm::ivec2 size = context->DrawableSize();
    // Gets no interface overlay, so the top left corner shows the camera's clear colour.
    SceneRenderer screen([size] { return size; });
    world_->SetRenderer(&screen);
    Get<SceneCamera>("Camera").clearColour = {0, 1, 0, 1};
    // No RenderToImage here: the frame itself calls the renderer, and the pixels are read back
    // from the framebuffer right after it.
    world_->RunFrame(1.0f / 60);
    const Image drawn = ReadFramebufferPixels(size);
    // The renderer is a local while the world lives on in the fixture, so it has to be detached
    // before this function ends.
    world_->SetRenderer(nullptr);
    EXPECT_EQ(drawn.At(0, 0), glm::u8vec4(0, 255, 0, 255)) << "the sky of the main camera, top left";
}

} // namespace
