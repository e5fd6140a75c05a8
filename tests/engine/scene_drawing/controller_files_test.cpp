/*
 * Checks how AddControllerFiles turns the JSON files below a content folder into registered
 * animator controllers. The fixture gives each test a fresh folder tree; the test writes files
 * into it, runs the loader and looks at the returned names, the AnimatorControllers registry or
 * the error thrown.
 */
#include "platform/engine/animation/animator.h"
#include "platform/engine/animation/controller_files.h"
#include "platform/kit/fields/field_context.h"

#include <gtest/gtest.h>

#include <fstream>
#include <unistd.h>

using namespace engine;

namespace {

class ControllerFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::remove_all(content_);
        std::filesystem::create_directories(content_ / "animations" / "effects");
    }
    void TearDown() override { std::filesystem::remove_all(content_); }
    void Write(const std::string& file, const std::string& text) const { std::ofstream(content_ / file) << text; }

    // The process id keeps test processes that run at the same time out of each other's folders.
    const std::filesystem::path content_ =
        std::filesystem::temp_directory_path() / ("controller_files_" + std::to_string(::getpid()));
};

} // namespace

TEST_F(ControllerFilesTest, RegistersEachFileByItsPathBelowTheFolder) {
    Write("animations/hero.json", R"({"parameters": [{"name": "speed", "type": "Float"}]})");
    Write("animations/effects/spin.json", R"({"clips": [{"name": "Spin", "length": 2, "loop": true}]})");
    Write("animations/notes.txt", "not a controller");

    // Names keep the subfolder and lose the extension, the text file is passed over, and
    // effects/spin comes first although hero was written first.
    EXPECT_EQ(AddControllerFiles(content_, "animations"), (std::vector<std::string>{"effects/spin", "hero"}));
    ASSERT_TRUE(AnimatorControllers::Find("hero"));
    EXPECT_EQ(AnimatorControllers::Find("hero")->parameters.at(0).name, "speed");
    ASSERT_TRUE(AnimatorControllers::Find("effects/spin"));
    EXPECT_EQ(AnimatorControllers::Find("effects/spin")->clips.at(0).length, 2);
    EXPECT_TRUE(AddControllerFiles(content_, "missing").empty());
}

TEST_F(ControllerFilesTest, ABadFileIsAFieldErrorNamingIt) {
    // The first text is malformed JSON; the second parses but gives layers a number.
    for (const char* text : {"{", R"({"layers": 3})"}) {
        Write("animations/broken.json", text);
        try {
            AddControllerFiles(content_, "animations");
            ADD_FAILURE() << text;
        } catch (const kit::FieldError& error) {
            EXPECT_EQ(error.File(), "animations/broken.json");
        }
    }
}
