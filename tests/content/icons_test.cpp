/*
 * Checks the SVG icons in the content folder in three independent tests: that the required names
 * exist, that the drawings keep to a fixed set of elements, and that each one rasterises to a
 * well-filled square with a clear border. All three list the files through IconFiles, and the last
 * two read them through Text. The rasterising test also blends every icon onto a grid and saves
 * that sheet as a PNG for a person to look at.
 */
#include "platform/engine/gpu/image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int Size = 128;
constexpr int Columns = 10;
constexpr int Gap = 12;

// Names are file stems, without folder or ".svg". Adding one here makes EveryRequiredIconExists
// fail until its drawing is in the folder.
const std::vector<std::string> Required = {
    // Abilities.
    "longstep", "drawn_needle", "crosscut", "answering_guard", "to_the_light", "lantern_toss", "moth_pull", "shutter",
    "mooring_line", "gaff", "oar_sweep", "drop_anchor", "flicker", "nettle_dart", "quiet_knife", "duskcoat", "tar_hop",
    "burr_pot", "spade_shove", "gnat_box", "grudge_run", "millstone", "bedrock_slam", "slate_skin", "tumble",
    "bank_shot", "homing_club", "plate_spin", "fizz_draught", "lobbed_flask", "leech_ladle", "clean_vapour",
    // Hero portrait badges.
    "hero_tarvick", "hero_yssolin", "hero_oolmara", "hero_sivrel", "hero_pemmet", "hero_krundle", "hero_fennowy",
    "hero_maudrin",
    // Modes.
    "mode_deathmatch", "mode_team_deathmatch", "mode_last_man_standing", "mode_last_team_standing", "mode_bomb_defusal",
    "mode_singleplayer",
    // Progression.
    "medal", "trophy", "experience", "lootbox_common", "lootbox_grand", "rank_tier_1", "rank_tier_2", "rank_tier_3",
    "rank_tier_4", "rank_tier_5",
    // Hero traits.
    "trait_reflects", "trait_nimble", "trait_grapples", "trait_stealthy", "trait_traps", "trait_tough", "trait_heals",
    "trait_area", "trait_ranged", "trait_melee",
    // Interface glyphs.
    "ui_back", "ui_settings", "ui_friends", "ui_party", "ui_chat", "ui_play", "ui_lock", "ui_check", "ui_close",
    "ui_plus", "ui_star", "ui_timer", "ui_skull", "ui_crown", "ui_shield", "ui_bomb", "ui_signal_bars"};

std::vector<fs::path> IconFiles() {
    std::vector<fs::path> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(fs::path(SKIRLANE_CONTENT_DIR) / "icons"))
        if (entry.path().extension() == ".svg") files.push_back(entry.path());
    // Directory iteration has no specified order; sorting gives each icon a stable place on the
    // contact sheet.
    std::sort(files.begin(), files.end());
    return files;
}

std::string Text(const fs::path& file) {
    // Binary mode keeps line endings as they are in the file. A file that cannot be opened gives
    // an empty string.
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

/// Lays `icon` over `sheet` with its top-left corner at `left`, `top`, blending by its alpha.
void Blend(engine::Image& sheet, const engine::Image& icon, int left, int top) {
    // The icon has to fit on the sheet at this offset, as no pixel is clipped here.
    for (int y = 0; y < icon.Height(); ++y) {
        for (int x = 0; x < icon.Width(); ++x) {
            const glm::u8vec4 over = icon.At(x, y), under = sheet.At(left + x, top + y);
            const auto mix = [&](int i) {
                // Integer blend, rounded down. With alpha 51, 255 over 214 gives (255 * 51 + 214 *
                // 204) / 255 = 222.
                return static_cast<std::uint8_t>((over[i] * over.a + under[i] * (255 - over.a)) / 255);
            };
            sheet.Set(left + x, top + y, {mix(0), mix(1), mix(2), 255});
        }
    }
}

TEST(Icons, EveryRequiredIconExists) {
    std::set<std::string> names;
    for (const fs::path& file : IconFiles()) names.insert(file.stem().string());
    // Checks one direction: files beyond the required list are allowed.
    for (const std::string& name : Required) EXPECT_TRUE(names.contains(name)) << name;
}

/// The rasteriser reads a small part of SVG: drawings keep to plain shapes, groups and linear gradients.
TEST(Icons, UseOnlyTheElementsTheRasteriserDraws) {
    const std::set<std::string> drawn = {"svg",     "g",        "path", "circle",         "rect", "ellipse",
                                         "polygon", "polyline", "line", "linearGradient", "stop", "defs"};
    for (const fs::path& file : IconFiles()) {
        const std::string text = Text(file);
        for (std::size_t at = text.find('<'); at != std::string::npos; at = text.find('<', at + 1)) {
            // The name runs from after '<' to the first space, slash or '>', so "<g>" gives "g"
            // and "<circle/>" gives "circle".
            const std::size_t end = text.find_first_of(" />", at + 1);
            const std::string element = text.substr(at + 1, end - at - 1);
            // A closing tag has its slash right after '<' and so yields an empty name;
            // declarations and comments start with '?' or '!'.
            if (element.empty() || element[0] == '/' || element[0] == '?' || element[0] == '!') continue;
            EXPECT_TRUE(drawn.contains(element)) << file.filename() << ": <" << element << ">";
        }
    }
}

/// Every icon rasterises, fills a fair part of its square and keeps clear of the edge (nothing is clipped);
/// they all go on one contact sheet to be looked at.
TEST(Icons, RasteriseWhole) {
    const std::vector<fs::path> files = IconFiles();
    // Rounds up, so 25 files take (25 + 9) / 10 = 3 rows. The extra Gap in both sheet sizes is the
    // margin after the last column and row.
    const int rows = (static_cast<int>(files.size()) + Columns - 1) / Columns;
    engine::Image sheet(Columns * (Size + Gap) + Gap, rows * (Size + Gap) + Gap, {214, 220, 230, 255});
    for (std::size_t i = 0; i < files.size(); ++i) {
        const std::string name = files[i].stem().string();
        const engine::Image icon = engine::Image::RasteriseSvg(Text(files[i]), Size, Size);
        int covered = 0, atEdge = 0;
        for (int y = 0; y < Size; ++y) {
            for (int x = 0; x < Size; ++x) {
                const bool opaque = icon.At(x, y).a > 128;
                covered += opaque;
                // The sides are joined by ||, so a corner pixel counts once.
                atEdge += opaque && (x == 0 || y == 0 || x == Size - 1 || y == Size - 1);
            }
        }
        // 128 * 128 / 5 is 3276 in whole numbers, so an icon needs at least 3277 pixels that are
        // more than half opaque.
        EXPECT_GT(covered, Size * Size / 5) << name;
        EXPECT_EQ(atEdge, 0) << name;
        const int column = static_cast<int>(i) % Columns, row = static_cast<int>(i) / Columns;
        // Icon 13 goes to column 3, row 1: left 12 + 3 * 140 = 432, top 12 + 140 = 152.
        Blend(sheet, icon, Gap + column * (Size + Gap), Gap + row * (Size + Gap));
    }
    // The checks above are EXPECTs, which do not stop the test, so the sheet is written even when
    // an icon fails and shows what went wrong.
    sheet.SavePng(SKIRLANE_CONTACT_SHEET);
}

} // namespace
