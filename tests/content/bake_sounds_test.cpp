/*
 * Runs the sound bake on small hand-written content folders and checks which files it leaves
 * behind and how it reports a bad recipe. Each test writes its files below a temporary root, bakes
 * from the root's content folder into its out folder, then looks at the returned paths, the disk
 * or the thrown error. The process id in the root's name keeps test processes that run side by
 * side apart.
 */
#include "content/bake/audio/bake_sounds.h"
#include "content/bake/audio/recipe_error.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

constexpr const char* Beep = "layers:\n  - {wave: sine, pitch: 880, length: 0.1}\n";

/// A content folder of its own for one test, removed afterwards.
class BakeFolders : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() / ("skirlane-bake-sounds-" + std::to_string(getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_ / "content" / "sounds");
    }
    void TearDown() override { fs::remove_all(root_); }

    void Write(const fs::path& relative, const std::string& text) {
        // An ofstream does not create missing folders, so they are made first. The unnamed stream
        // closes at the end of its statement, which puts the text on disk before a bake reads it.
        fs::create_directories((root_ / relative).parent_path());
        std::ofstream(root_ / relative) << text;
    }
    std::vector<fs::path> Bake() { return bake::BakeSounds(root_ / "content", root_ / "out"); }

    fs::path root_;
};

TEST_F(BakeFolders, WriteOneWavPerRecipeAndDropStaleOnes) {
    Write("content/sounds/beep.yaml", Beep);
    Write("content/sounds/notes.txt", "not a recipe");
    Write("out/sounds/removed.wav", "old");
    Write("out/sounds/readme.txt", "kept");
    const std::vector<fs::path> baked = Bake();
    // Stops the test here on an empty result, since the next lines index the first path.
    ASSERT_EQ(baked.size(), 1u);
    EXPECT_EQ(baked[0], root_ / "out" / "sounds" / "beep.wav");
    EXPECT_TRUE(fs::exists(baked[0]));
    EXPECT_FALSE(fs::exists(root_ / "out" / "sounds" / "removed.wav"));
    EXPECT_TRUE(fs::exists(root_ / "out" / "sounds" / "readme.txt")) << "only WAV files are the bake's";
    EXPECT_FALSE(fs::exists(root_ / "out" / "music")) << "no music recipes, no music folder";
}

TEST_F(BakeFolders, FaultsNameTheRecipeFile) {
    struct Case {
        const char* file;
        const char* text;
        const char* reason;
    };
    const Case cases[] = {
        {"content/sounds/Loud Beep.yaml", Beep, "lower-case letters"},
        {"content/sounds/hush.yaml", "layers:\n  - {wave: sine, volume: 0}\n", "it is silent"},
        {"content/music/tune.yaml", "tempo: 100\n", "a map of 'instruments'"},
    };
    for (const Case& c : cases) {
        // Drops the recipe of the case before, so the fault can only come from this case's file.
        fs::remove_all(root_ / "content");
        Write(c.file, c.text);
        try {
            Bake();
            ADD_FAILURE() << c.file;
        } catch (const bake::RecipeError& error) {
            EXPECT_EQ(error.File(), (root_ / c.file).string()) << error.what();
            EXPECT_NE(error.Reason().find(c.reason), std::string::npos) << error.what();
        }
    }
}

} // namespace
