/*
 * Checks where widgets end up: a single rectangle against its parent, the canvas scale for a
 * screen, then rows, columns, grids, scaled objects and scroll views. The first tests call the
 * arithmetic directly. The later ones build boxes on the fixture's canvas, lay it out without
 * drawing and compare the resulting rectangles, clips and hits. The last one instantiates the
 * interface templates from the content folder, so broken data fails here too.
 */
#include "platform/engine/data/template_library.h"
#include "platform/engine/widgets/button.h"
#include "platform/engine/widgets/layout.h"
#include "platform/engine/widgets/scroll_view.h"
#include "platform/engine/widgets/text.h"
#include "tests/engine/widgets/widget_fixture.h"

#include <filesystem>

using namespace engine;

namespace {

// The margin of a hundredth of a unit absorbs float rounding and is far below a visible shift.
void ExpectRect(const Rect& rect, glm::vec2 position, glm::vec2 size) {
    EXPECT_NEAR(rect.position.x, position.x, 0.01f);
    EXPECT_NEAR(rect.position.y, position.y, 0.01f);
    EXPECT_NEAR(rect.size.x, size.x, 0.01f);
    EXPECT_NEAR(rect.size.y, size.y, 0.01f);
}

TEST(RectTransformTest, PlacesByAnchorsPivotAndScale) {
    // The fields from anchorMin to scale are the input; position and extent are the rectangle
    // expected on screen.
    struct Case {
        const char* name;
        glm::vec2 anchorMin, anchorMax, pivot, offset, size;
        float scale;
        glm::vec2 position, extent;
    };
    // The parent starts away from the origin, so a result that forgets to add its position fails.
    const Rect parent{{100, 50}, {400, 200}};
    // The size is added to the span between the anchors, so -20 on a stretched axis gives 400 - 20
    // = 380. The pivot is the point of the rectangle that lands on the anchor plus offset: the
    // bottom right case aims at (500 - 10, 250 - 10) and, with its pivot at 1, starts 50 before
    // that, at (440, 190). The canvas scale applies to offset and size alike.
    const Case cases[] = {
        {"centred point", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 40}, 1, {250, 130}, {100, 40}},
        {"top left corner", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 40}, 1, {110, 70}, {100, 40}},
        {"bottom right by its corner", {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {50, 50}, 1, {440, 190}, {50, 50}},
        {"stretched with insets", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20}, 1, {110, 60}, {380, 180}},
        {"top strip", {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 30}, 1, {100, 50}, {400, 30}},
        {"units scale with the canvas", {0, 0}, {0, 0}, {0, 0}, {10, 10}, {100, 40}, 2, {120, 70}, {200, 80}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RectTransform transform;
        transform.anchorMin = c.anchorMin;
        transform.anchorMax = c.anchorMax;
        transform.pivot = c.pivot;
        transform.offset = c.offset;
        transform.size = c.size;
        ExpectRect(transform.Place(parent, c.scale), c.position, c.extent);
    }
}

TEST(UiCanvasTest, ScalesFromTheReferenceResolution) {
    struct Case {
        glm::vec2 screen;
        float match;
        float scale;
    };
    // With weight 1 the height decides, 1080 / 720 = 1.5, and with weight 0 the width, 2560 / 1280
    // = 2. At weight 0.5 both ratios are equal in these cases, so they do not pin down how the two
    // are mixed. An empty screen gives 1, not a scale of zero.
    const Case cases[] = {
        {{1280, 720}, 1, 1},  {{2560, 1080}, 1, 1.5f}, {{1024, 768}, 1, 768.0f / 720},
        {{2560, 1080}, 0, 2}, {{2560, 1440}, 0.5f, 2}, {{1280, 720}, 0.5f, 1},
        {{0, 0}, 1, 1},
    };
    UiCanvas canvas;
    for (const Case& c : cases) {
        canvas.heightWeight = c.match;
        EXPECT_NEAR(canvas.ScaleFor(c.screen), c.scale, 1e-4f) << c.screen.x << "x" << c.screen.y << " at " << c.match;
    }
}

TEST(UiCanvasTest, FittingKeepsTheWholeReferenceAreaOnScreen) {
    UiCanvas canvas;
    canvas.fitReference = true;
    // By height alone 1024 x 768 would scale by 768 / 720, about 1.07, and push the sides off the
    // screen. Fitting takes the smaller ratio, 1024 / 1280 = 0.8.
    canvas.heightWeight = 1;
    // 4:3 scales by width (the reference area gains height), 21:9 by height; 16:9 is unchanged.
    for (auto [screen, scale] : {std::pair{glm::vec2{1024, 768}, 0.8f},
                                 {glm::vec2{1680, 720}, 1.0f},
                                 {glm::vec2{1280, 720}, 1.0f},
                                 {glm::vec2{2560, 1440}, 2.0f}})
        EXPECT_NEAR(canvas.ScaleFor(screen), scale, 1e-4f) << screen.x << "x" << screen.y;
}

TEST_F(WidgetTest, RowsColumnsAndGridsPlaceActiveChildrenInOrder) {
    Object& row = Box("Row", {100, 100}, {500, 80});
    auto& rowLayout = row.AddComponent<RowLayout>();
    rowLayout.padding = {10, 10, 10, 10};
    rowLayout.spacing = 20;
    rowLayout.crossAlign = LayoutAlign::Stretch;
    Object& a = Box("A", {0, 0}, {100, 10}, &row);
    Object& hidden = Box("Hidden", {0, 0}, {100, 10}, &row);
    // An inactive child takes neither room nor spacing: B starts at 110 + 100 + 20 = 230, right
    // after A.
    hidden.SetActive(false);
    Object& b = Box("B", {0, 0}, {50, 10}, &row);
    Object& pinned = Box("Pinned", {400, 0}, {10, 10}, &row);
    // Placed by its own offset, 100 + 400 = 500, and not counted in the row.
    pinned.GetComponent<RectTransform>()->ignoreLayout = true;

    Object& column = Box("Column", {700, 100}, {200, 0});
    auto& columnLayout = column.AddComponent<ColumnLayout>();
    columnLayout.spacing = 5;
    columnLayout.crossAlign = LayoutAlign::Centre;
    // The height of 0 given above is replaced by the content's: 10 + 30 + 5 + 40 + 10 = 95.
    columnLayout.fitContent = true;
    // The second and fourth numbers are the top and bottom, as C's start at y 110 shows.
    columnLayout.padding = {0, 10, 0, 10};
    Object& c = Box("C", {0, 0}, {100, 30}, &column);
    Object& d = Box("D", {0, 0}, {60, 40}, &column);

    // Three cells of 100 with two gaps of 10 need 320 of the 330 units, so the fourth wraps to a
    // second row at 300 + 50 + 10 = 360. Two rows make the height 110.
    Object& grid = Box("Grid", {100, 300}, {330, 0});
    auto& gridLayout = grid.AddComponent<GridLayout>();
    gridLayout.cellSize = {100, 50};
    gridLayout.spacing = {10, 10};
    gridLayout.fitContent = true;
    std::vector<Object*> cells;
    cells.reserve(4);
    for (int i = 0; i < 4; ++i) cells.push_back(&Box("Cell", {0, 0}, {1, 1}, &grid));

    canvas->Layout(Screen, nullptr);
    auto rect = [](const Object& object) { return object.GetComponent<RectTransform>()->LaidOut(); };
    // Stretch ignores A's own height of 10 and gives it the row's 80 less the padding, 60.
    ExpectRect(rect(a), {110, 110}, {100, 60});
    ExpectRect(rect(b), {230, 110}, {50, 60});
    ExpectRect(rect(pinned), {500, 100}, {10, 10});
    ExpectRect(rect(column), {700, 100}, {200, 95});
    // Centred across the column: 700 + (200 - 100) / 2 = 750, and likewise 770 for the narrower D.
    ExpectRect(rect(c), {750, 110}, {100, 30});
    ExpectRect(rect(d), {770, 145}, {60, 40});
    ExpectRect(rect(*cells[2]), {320, 300}, {100, 50});
    ExpectRect(rect(*cells[3]), {100, 360}, {100, 50});
    EXPECT_FLOAT_EQ(rect(grid).size.y, 110);
}

TEST_F(WidgetTest, ObjectScaleGrowsARectangleAboutItsPivotWithItsChildren) {
    Object& badge = Box("Badge", {100, 100}, {100, 100});
    badge.GetComponent<RectTransform>()->pivot = {0.5f, 0.5f};
    // The offset now places the centre, so unscaled the badge would cover 100 to 200. Doubled
    // about that centre it covers 50 to 250.
    badge.GetComponent<RectTransform>()->offset = {150, 150};
    badge.local.scale = {2, 2, 1};
    Object& inner = Box("Inner", {0, 0}, {50, 50}, &badge);
    auto& text = inner.AddComponent<Text>();
    canvas->Layout(Screen, nullptr);
    ExpectRect(badge.GetComponent<RectTransform>()->LaidOut(), {50, 50}, {200, 200});
    ExpectRect(inner.GetComponent<RectTransform>()->LaidOut(), {50, 50}, {100, 100});
    // The scale reaches the node as well as the rectangle, for a text two levels below the canvas.
    EXPECT_FLOAT_EQ(canvas->NodeOf(text)->place.scale, 2);
}

TEST_F(WidgetTest, ScrollViewMovesAndClipsItsContentWithinReach) {
    Object& view = Box("View", {100, 100}, {300, 200});
    auto& scroll = view.AddComponent<ScrollView>();
    Object& content = Box("Content", {0, 0}, {300, 0}, &view);
    content.AddComponent<ColumnLayout>().fitContent = true;
    // Without spacing the ten rows are exactly 500 high, which leaves 500 - 200 = 300 to scroll.
    content.GetComponent<ColumnLayout>()->spacing = 0;
    for (int i = 0; i < 10; ++i) Box("Row", {0, 0}, {300, 50}, &content).AddComponent<Button>();

    // Layout corrects the offset in place: the sideways 40 is dropped, and the content starts at
    // 100 - 120 = -20.
    scroll.offset = {40, 120};
    canvas->Layout(Screen, nullptr);
    EXPECT_EQ(scroll.offset, glm::vec2(0, 120)) << "not horizontal";
    EXPECT_FLOAT_EQ(content.GetComponent<RectTransform>()->LaidOut().position.y, -20);
    EXPECT_EQ(scroll.MaxOffset(), glm::vec2(0, 300));
    const WidgetNode* row = canvas->NodeOf(*content.Child(0).GetComponent<Button>());
    if (!row || !row->clip) FAIL() << "the row has no clip";
    ExpectRect(*row->clip, {100, 100}, {300, 200});
    // The third row reaches from 80 to 130, so it lies under this point too, but the view's clip
    // begins at 100.
    EXPECT_EQ(canvas->HitTest({200, 90}), nullptr) << "rows above the view are clipped away";
    EXPECT_EQ(canvas->HitTest({200, 110})->widget.Get(), content.Child(2).GetComponent<Button>());

    scroll.offset = {0, 1000};
    canvas->Layout(Screen, nullptr);
    // An offset past the end is pulled back to the furthest reach.
    EXPECT_EQ(scroll.offset, glm::vec2(0, 300));
}

TEST_F(WidgetTest, EveryInterfaceTemplateBuilds) {
    TemplateLibrary library(std::filesystem::path(SKIRLANE_SOURCE_DIR) / "content");
    for (const auto& entry :
         std::filesystem::directory_iterator(std::filesystem::path(SKIRLANE_SOURCE_DIR) / "content/ui")) {
        // Looks at the JSON files directly in the folder and passes over subfolders and other
        // files.
        if (entry.path().extension() != ".json") continue;
        const std::string file = "ui/" + entry.path().filename().string();
        SCOPED_TRACE(file);
        // Stays null if Instantiate throws, so that failure is recorded and the loop goes on to
        // the next template.
        Object* made = nullptr;
        EXPECT_NO_THROW(made = &library.Instantiate(world, file, root));
        if (made) EXPECT_NE(made->GetComponent<RectTransform>(), nullptr);
    }
    // The templates built above all hang under the same root, so this one frame runs them
    // together.
    Frame();
    EXPECT_FALSE(canvas->Nodes().empty());
}

} // namespace
