/*
 * Covers deep links from both ends: ParseDeepLink turns a link into parameters or refuses it, and
 * DeepLinkSdk uses it for launch links, builds share links and records events. Share requests are
 * answered through the executor, so a test sees an answer only after RunPending. A share link has
 * to parse back into the same referral, which ties the two halves together.
 */
#include "platform/sdk/deep_link.h"
#include "platform/sdk/deep_link_sdk.h"
#include "sdk_test_support.h"

#include <boost/json/parse.hpp>
#include <gtest/gtest.h>

using namespace sdk;
using sdk::test::FixedClock;
using sdk::test::ReadRecords;
using sdk::test::TempFolder;
using Parameters = std::map<std::string, std::string>;

TEST(DeepLink, ParsesReferralParametersUnderTheirCanonicalKeys) {
    // The four link properties gain a "~" prefix and "referrerId" gets its capital, while unknown
    // keys stay as they are. "+" and "%20" both become a space, an empty part between two "&" is
    // skipped, and a key without a value keeps an empty one.
    const std::pair<std::string, Parameters> cases[] = {
        {"skirlane://open", {}},
        {"SKIRLANE://open?", {}},
        {"skirlane://open?channel=Referral&feature=Referral+Link&campaign=Offer%20Referral%20Hero&branch=prod"
         "&referrerId=u-42",
         {{"~channel", "Referral"},
          {"~feature", "Referral Link"},
          {"~campaign", "Offer Referral Hero"},
          {"~branch", "prod"},
          {"ReferrerId", "u-42"}}},
        {"skirlane://open?ReferrerId=abc&&custom.key=&x=%C3%A9",
         {{"ReferrerId", "abc"}, {"custom.key", ""}, {"x", "é"}}},
    };
    for (const auto& [link, expected] : cases) EXPECT_EQ(ParseDeepLink(link), expected) << link;
}

TEST(DeepLink, RefusesLinksOutsideTheAllowList) {
    const std::string longest = "skirlane://open?x=" + std::string(MaxDeepLinkBytes - 18, 'a');
    EXPECT_NO_THROW(ParseDeepLink(longest));
    std::string manyParameters = "skirlane://open?";
    // The loop includes the limit itself and so makes one parameter too many.
    for (std::size_t i = 0; i <= MaxDeepLinkParameters; ++i) manyParameters += "k" + std::to_string(i) + "=v&";
    // Besides foreign schemes and broken escapes, this covers characters that must arrive
    // percent-encoded, encoded control characters, and bytes that decode to invalid UTF-8: a cut
    // sequence (%C3), an overlong one (%C0%AF) and a surrogate (%ED%A0%80). Two spellings of one
    // canonical key count as a duplicate, as with "channel" and "~channel".
    const std::string refused[] = {
        longest + "a",
        "https://play.skirlane.example/open?ReferrerId=a",
        "skirlane:/open",
        "skirlane://open?ReferrerId=a b",
        "skirlane://open?ReferrerId=a\"b",
        "skirlane://open?ReferrerId=<script>",
        "skirlane://open?ReferrerId=a#frag",
        "skirlane://open?ReferrerId=caf\xc3\xa9",
        "skirlane://open?ReferrerId=%0Aline",
        "skirlane://open?ReferrerId=%00",
        "skirlane://open?ReferrerId=%C3",
        "skirlane://open?ReferrerId=%C0%AF",
        "skirlane://open?ReferrerId=%ED%A0%80",
        "skirlane://open?ReferrerId=%4",
        "skirlane://open?ReferrerId=%zz",
        "skirlane://open?=value",
        "skirlane://open?ke%79=value",
        "skirlane://open?a=1?b=2",
        "skirlane://open?referrerId=a&ReferrerId=b",
        "skirlane://open?channel=a&~channel=b",
        manyParameters,
    };
    for (const std::string& link : refused) EXPECT_THROW(ParseDeepLink(link), InvalidDeepLink) << link.substr(0, 80);
}

namespace {

// The SDK comes last because it is built from the members above it; it is also destroyed first,
// before the executor it posts to.
struct DeepLinkSdkTest : ::testing::Test {
    TempFolder folder;
    FixedClock clock;
    test::FrameQueue executor;
    DeepLinkSdk sdk{folder.Path(), clock, executor};

    static std::string Request(std::string_view referrerId) {
        return R"({"channel":"Referral","feature":"Referral Link","campaign":"Offer Referral Hero","branch":"prod",)"
               R"("referrerId":")" +
               std::string(referrerId) + "\"}";
    }
};

} // namespace

TEST_F(DeepLinkSdkTest, ASessionResultComesFromTheFirstLaunchLink) {
    // Arguments that are not links are passed over, and the second link is ignored once the first
    // has been taken.
    const std::vector<std::string> arguments = {"--windowed", "skirlane://open?channel=Referral&ReferrerId=u-7",
                                                "skirlane://open?ReferrerId=other"};
    sdk.OpenSession(arguments);
    const auto result = sdk.DeepLinkResult();
    if (!result) FAIL() << "the link gave no result";
    EXPECT_FALSE(sdk.DeepLinkError());
    const auto content = ContentObject::FromSessionResult(*result);
    const auto properties = LinkProperties::FromSessionResult(*result);
    // The metadata keeps every parameter, whereas the link properties move "~channel" into their
    // own field and leave only the referrer among the control parameters.
    EXPECT_EQ(content.customMetadata, (Parameters{{"~channel", "Referral"}, {"ReferrerId", "u-7"}}));
    EXPECT_EQ(properties.channel, "Referral");
    EXPECT_EQ(properties.controlParameters, (Parameters{{"ReferrerId", "u-7"}}));
    EXPECT_EQ(boost::json::parse(properties.ToJson()).at("channel"), "Referral");
}

TEST_F(DeepLinkSdkTest, NoLinkGivesNoResultAndARefusedLinkGivesOnlyTheError) {
    sdk.OpenSession(std::vector<std::string>{"--windowed"});
    EXPECT_FALSE(sdk.DeepLinkResult());
    EXPECT_FALSE(sdk.DeepLinkError());
    // The second session replaces the state of the first. 3000 letters exceed the limit of 2048
    // bytes, and the error must name that limit without quoting the link.
    sdk.OpenSession(std::vector<std::string>{"skirlane://open?ReferrerId=" + std::string(3000, 'a')});
    EXPECT_FALSE(sdk.DeepLinkResult());
    const auto error = sdk.DeepLinkError();
    if (!error) FAIL() << "the long link was not refused";
    EXPECT_NE(error->find("longer than 2048 bytes"), std::string::npos);
    EXPECT_LT(error->size(), 200u) << "the error does not repeat the link";
}

TEST_F(DeepLinkSdkTest, AShareLinkIsAnsweredInALaterFrameAndOpensAsTheSameReferral) {
    std::vector<std::string> answers;
    sdk.SetShareLinkResponder([&](const std::string& url) { answers.push_back(url); });
    sdk.GetShareLink(Request("user 1&2"));
    EXPECT_TRUE(answers.empty());
    executor.RunPending();
    ASSERT_EQ(answers.size(), 1u);
    const std::string prefix = "skirlane://play.skirlane.example/";
    ASSERT_TRUE(answers[0].starts_with(prefix)) << answers[0];
    // The "&" inside the referrer has to become %26, or it would end the parameter: "user 1&2" is
    // sent as "user%201%262" and read back unchanged.
    EXPECT_EQ(answers[0], prefix + "open?channel=Referral&feature=Referral%20Link&campaign=Offer%20Referral%20Hero"
                                   "&branch=prod&ReferrerId=user%201%262");
    const auto parameters = ParseDeepLink(answers[0]); // The game opens the shared link as it is.
    EXPECT_EQ(parameters.at("ReferrerId"), "user 1&2");
    EXPECT_EQ(parameters.at("~feature"), "Referral Link");
}

TEST_F(DeepLinkSdkTest, AMalformedShareRequestIsAnsweredWithAnEmptyLink) {
    std::vector<std::string> answers;
    sdk.SetShareLinkResponder([&](const std::string& url) { answers.push_back(url); });
    // In turn: no JSON, no object, an empty referrer, missing fields, an unknown field, a referrer
    // whose link would exceed 2048 bytes (135 bytes around 2000 letters), and a control character.
    // The replace call swaps the nine characters of "channel" with its quotes for an extra field
    // followed by the same key.
    for (const std::string& request :
         {std::string("not json"), std::string("[]"), Request(""), std::string(R"({"channel":"Referral"})"),
          Request("a").replace(1, 9, "\"extra\":1,\"channel\""), Request(std::string(2000, 'a')), Request("a\\u0001")})
        sdk.GetShareLink(request);
    executor.RunPending();
    // Each bad request still gets its answer, an empty link, so a caller is not left waiting.
    EXPECT_EQ(answers, std::vector<std::string>(7, ""));
}

// The queued answer outlives the SDK, so running it must neither call the responder nor touch the
// destroyed object. The counter sits outside the inner block and is still valid if the responder
// were called.
TEST(DeepLinkSdk, AnAnswerAfterTheSdkIsGoneReachesNobody) {
    const TempFolder folder;
    const FixedClock clock;
    test::FrameQueue executor;
    int answers = 0;
    {
        DeepLinkSdk sdk(folder.Path(), clock, executor);
        sdk.SetShareLinkResponder([&](const std::string&) { ++answers; });
        sdk.GetShareLink("{}");
    }
    executor.RunPending();
    EXPECT_EQ(answers, 0);
    // The share link domain must be a plain host; one that carries a path or a "?" is refused on
    // construction.
    EXPECT_THROW(DeepLinkSdk(folder.Path(), clock, executor, {.shareLinkDomain = "evil.example/path?"}),
                 std::invalid_argument);
}

// Identity is fixed at the moment of logging: the first record keeps null even though SetIdentity
// follows. The two refused calls add no record, which leaves two.
TEST_F(DeepLinkSdkTest, EventsAreRecordedWithTheIdentityOfTheirTime) {
    DeepLinkEvent registration(StandardEvent::CompleteRegistration);
    registration.AddCustomData("build", "prod");
    sdk.LogEvent(registration);
    sdk.SetIdentity("u-1");
    DeepLinkEvent retention(std::string("Day3 Retention"));
    sdk.LogEvent(retention);
    EXPECT_THROW(sdk.LogEvent(DeepLinkEvent(std::string())), std::invalid_argument);
    EXPECT_THROW(sdk.SetIdentity(""), std::invalid_argument);
    const auto records = ReadRecords(sdk.EventsPath());
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].at("name"), "COMPLETE_REGISTRATION");
    EXPECT_EQ(records[0].at("standard"), true);
    EXPECT_TRUE(records[0].at("identity").is_null());
    EXPECT_EQ(records[0].at("customData").at("build"), "prod");
    EXPECT_EQ(records[1].at("name"), "Day3 Retention");
    EXPECT_EQ(records[1].at("identity"), "u-1");
    EXPECT_EQ(boost::json::parse(registration.ToJson()).at("name"), "COMPLETE_REGISTRATION");
}
