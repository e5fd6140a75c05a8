/*
 * Tests the share sheet with a clipboard that records its texts, then the SDL clipboard on SDL's
 * offscreen video driver.
 */
#include "platform/sdk/share_sheet.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace sdk;

namespace {

class RecordingClipboard final : public Clipboard {
public:
    std::vector<std::string> texts;
    void SetText(std::string_view text) override { texts.emplace_back(text); }
};

} // namespace

TEST(ShareSheet, CopiesThePendingTextUntilClosed) {
    RecordingClipboard clipboard;
    ShareSheet sheet(clipboard);
    EXPECT_FALSE(sheet.CopyText());
    sheet.Share({"Skirlane", "Let's be friends on Skirlane! https://play.skirlane.example/open"});
    const auto& pending = sheet.Pending();
    if (!pending) FAIL() << "nothing is pending after sharing";
    EXPECT_EQ(pending->title, "Skirlane");
    EXPECT_TRUE(sheet.CopyText());
    sheet.Close();
    EXPECT_FALSE(sheet.CopyText());
    // A single entry shows that neither the copy before sharing nor the one after closing reached
    // the clipboard.
    EXPECT_EQ(clipboard.texts,
              (std::vector<std::string>{"Let's be friends on Skirlane! https://play.skirlane.example/open"}));
    // The length 9 keeps the NUL inside the string: 3 + 1 + 5 characters. A refused share must
    // leave nothing pending.
    EXPECT_THROW(sheet.Share({"Skirlane", std::string("cut\0short", 9)}), std::invalid_argument);
    EXPECT_FALSE(sheet.Pending());
}

TEST(SdlClipboard, SetsTheTextWhileVideoRunsAndFailsLoudlyWithoutIt) {
    SdlClipboard clipboard;
    EXPECT_THROW(clipboard.SetText("no video yet"), std::runtime_error);
    // The hint must come before the video start, which reads it; this driver needs no display.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    clipboard.SetText("Let's be friends on Skirlane! \xc3\xa9");
    char* text = SDL_GetClipboardText();
    EXPECT_STREQ(text, "Let's be friends on Skirlane! \xc3\xa9");
    // SDL allocates the returned text, and the caller must free it.
    SDL_free(text);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
