/*
 * Tests the stored push token and the message that a launch argument carries. The fixture supplies
 * a temporary folder, predictable random bytes and a queue that stands for the main thread. Each
 * PushMessages built on the same folder acts as another run of the program, which separates what
 * the token file keeps from what is made anew. Subscribers hear nothing until the queue is run.
 */
#include "platform/sdk/push_messages.h"
#include "sdk_test_support.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace sdk;
using sdk::test::ReadText;
using sdk::test::TempFolder;
using sdk::test::WriteText;

namespace {

/// Counts up from a seed, so that each token it makes is known and distinct.
class CountingRandom final : public RandomSource {
public:
    // The count carries on between calls, so a newly made token would differ from the first; equal
    // tokens mean that the stored one was read back.
    unsigned next = 0;
    void Fill(std::span<std::byte> bytes) override {
        for (auto& b : bytes) b = static_cast<std::byte>(next++);
    }
};

// Keeps the nine permission bits. If the path cannot be read the status stays zeroed and the
// result is 0, which matches no expected mode.
mode_t ModeOf(const std::filesystem::path& path) {
    struct stat status{};
    ::stat(path.c_str(), &status);
    return status.st_mode & 0777;
}

struct PushTest : ::testing::Test {
    TempFolder folder;
    CountingRandom random;
    test::FrameQueue executor;
    std::filesystem::path TokenPath() const { return folder.Path() / "push" / "token"; }
};

} // namespace

TEST_F(PushTest, TheTokenIsMadeOnceAndReadableByTheOwnerOnly) {
    const std::string token = PushMessages(folder.Path(), random, executor).Token();
    // The source yields the bytes 0, 1, 2, 3 first, each written as two hex digits; 64 digits make
    // 32 bytes.
    EXPECT_EQ(token.substr(0, 8), "00010203");
    EXPECT_EQ(token.size(), 64u);
    EXPECT_EQ(ModeOf(TokenPath()), 0600u);
    EXPECT_EQ(PushMessages(folder.Path(), random, executor).Token(), token);
    // A file opened to everyone keeps its token, but its mode must be narrowed to 0600 again.
    std::filesystem::permissions(TokenPath(), std::filesystem::perms::all);
    EXPECT_EQ(PushMessages(folder.Path(), random, executor).Token(), token);
    EXPECT_EQ(ModeOf(TokenPath()), 0600u);
}

TEST_F(PushTest, AMalformedOrLinkedTokenFileIsReplaced) {
    std::filesystem::create_directories(TokenPath().parent_path());
    const auto elsewhere = folder.Path() / "elsewhere";
    // One text has the wrong length; the other has the right length but no hex digits.
    for (const std::string& stored : {std::string("short"), std::string(64, 'G')}) {
        WriteText(TokenPath(), stored);
        const std::string token = PushMessages(folder.Path(), random, executor).Token();
        EXPECT_EQ(token.size(), 64u);
        EXPECT_EQ(ReadText(TokenPath()), token);
    }
    std::filesystem::remove(TokenPath());
    // The link's target holds a well-formed token, so the file can be refused only because it is a
    // link.
    WriteText(elsewhere, std::string(64, 'a'));
    std::filesystem::create_symlink(elsewhere, TokenPath());
    const std::string token = PushMessages(folder.Path(), random, executor).Token();
    EXPECT_NE(token, std::string(64, 'a'));
    EXPECT_FALSE(std::filesystem::is_symlink(TokenPath()));
    EXPECT_EQ(ReadText(elsewhere), std::string(64, 'a')) << "the link's target is left alone";
}

TEST_F(PushTest, TheOpenedMessageComesFromTheLaunchArgumentsInALaterFrame) {
    // The option is accepted both as two arguments and joined by '=', with the same result.
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"--push-message", R"({"id":"0","party_id":"p-9","title":"Join us"})"},
          std::vector<std::string>{R"(--push-message={"id":"0","party_id":"p-9","title":"Join us"})"}}) {
        PushMessages push(folder.Path(), random, executor);
        push.ReadLaunchArguments(arguments);
        std::optional<std::string> token;
        std::vector<PushMessage> messages;
        push.Subscribe([&](const std::string& t) { token = t; }, [&](const PushMessage& m) { messages.push_back(m); });
        EXPECT_FALSE(token);
        executor.RunPending();
        EXPECT_EQ(token, push.Token());
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_TRUE(messages[0].openedFromNotification);
        // The title goes to the notification and the other keys stay in the data; the absent body
        // becomes an empty text.
        EXPECT_EQ(messages[0].data, (std::map<std::string, std::string>{{"id", "0"}, {"party_id", "p-9"}}));
        const auto& notification = messages[0].notification;
        if (!notification) FAIL() << "the message lost its notification";
        EXPECT_EQ(notification->title, "Join us");
        EXPECT_EQ(notification->body, "");
    }
}

TEST_F(PushTest, AMalformedOpenedMessageIsIgnored) {
    // In turn: no JSON, an array, a number as value, a nested object, and a text 9 bytes over the
    // limit, as 7 characters stand before the filler and 2 after it.
    const std::string refused[] = {"not json", "[]", R"({"id":0})", R"({"id":"1","extra":{"a":"b"}})",
                                   R"({"id":")" + std::string(MaxPushMessageBytes, 'x') + "\"}"};
    for (const std::string& json : refused) {
        // Parsing reports a bad message by throwing, while reading the launch arguments ignores
        // it, so a bad argument does not stop the launch.
        EXPECT_THROW(PushMessages::ParseOpenedMessage(json), std::invalid_argument) << json.substr(0, 40);
        PushMessages push(folder.Path(), random, executor);
        push.ReadLaunchArguments(std::vector<std::string>{"--push-message", json});
        EXPECT_FALSE(push.OpenedMessage());
    }
    PushMessages push(folder.Path(), random, executor);
    push.ReadLaunchArguments(std::vector<std::string>{"--push-message"});
    EXPECT_FALSE(push.OpenedMessage());
    int messages = 0;
    // An empty token callback is allowed; running the queue must not call it.
    push.Subscribe({}, [&](const PushMessage&) { ++messages; });
    executor.RunPending();
    EXPECT_EQ(messages, 0);
}
