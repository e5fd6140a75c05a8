// The heroes' aimed abilities played with a finger on the real content: the ability waits while the finger is down
// and aims, and casts along the pull once the finger lifts. Dashes run along the pull, lobbed things land further
// the longer the pull, and a stun drops a held cast.

#include "client/match/controls/touch_input.h"
#include "platform/kit/assets/asset_registry.h"
#include "sim/game/characters/character.h"
#include "sim/state/frame.h"
#include "tests/content/local_hero.h"
#include "tests/match/local_match_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using local_hero::Flat;
using local_hero::Hero;
using local_hero::Verified;
using match_test::LocalMatch;

// One case of the aiming test: whose ability, which button, and how the aiming ends.
struct Cast {
    std::string hero;
    // Indexes both the touch buttons and the hero's abilities.
    int slot;
    /// The finger lifts after aiming; otherwise it stays down until the ability goes on by itself.
    bool lift = true;
};

void PrintTo(const Cast& cast, std::ostream* out) {
    *out << cast.hero << "'s ability " << cast.slot << (cast.lift ? "" : ", finger held");
}

/// The live objects that the hero's own effects spawned.
std::vector<sim::ActiveObject*> ObjectsOf(const std::string& hero) {
    // Reads the current verified state anew, so the pointers are meant for use before the next
    // match frame; keep a Key to find an object again later.
    std::vector<sim::ActiveObject*> found;
    auto objects = Verified().GetAllActiveObjects();
    while (objects.Next()) {
        const kit::Asset* effect = kit::AssetRegistry::Active()->ById(objects.Current->Fields.Template._id);
        // An object whose template is not in the registry is skipped. The slash after the name
        // keeps out a hero whose name merely begins with the same letters.
        if (effect != nullptr && effect->Guid().starts_with("effect/" + hero + "/")) found.push_back(objects.Current);
    }
    return found;
}

using Key = std::pair<std::int32_t, std::int32_t>;

// Identifies an object across frames, where its pointer may no longer hold. The version keeps a
// new object in a reused index apart from the one that was there before.
Key KeyOf(const sim::ActiveObject* object) {
    return {object->_entity._ref._index, object->_entity._ref._version};
}

std::set<Key> RefsOf(const std::vector<sim::ActiveObject*>& objects) {
    std::set<Key> refs;
    for (const sim::ActiveObject* object : objects) refs.insert(KeyOf(object));
    return refs;
}

// The events share the same leading 7, so that a press, a drag and a release count as one finger.
// They take effect in the match frames run afterwards.
void Finger(LocalMatch& match, engine::TouchPhase phase, glm::vec2 at) {
    match.world->GetInput().Push(engine::TouchEvent{7, phase, at});
}

/// The screen pull, out of the four straight ones, that points most across the hero's facing, and its world aim.
std::pair<glm::vec2, glm::vec2> PullAcrossFacing() {
    auto* touch = client::TouchInput::Instance();
    const kit::FPVector2 facing = Hero()->Transform2D.Forward();
    // The size of the dot product: near 0 for a direction at right angles to the facing, largest
    // for one straight along or against it.
    const auto across = [&](glm::vec2 w) { return std::abs(w.x * facing.X.AsFloat() + w.y * facing.Y.AsFloat()); };
    glm::vec2 pull{-1, 0};
    // Opposite pulls score the same, so a later one has to win by more than 0.01. That keeps
    // rounding noise from deciding, and ties stay with the earlier pull.
    for (glm::vec2 screen : {glm::vec2{-1, 0}, glm::vec2{0, 1}, glm::vec2{1, 0}, glm::vec2{0, -1}})
        if (across(touch->WorldCoordinates(screen)) < across(touch->WorldCoordinates(pull)) - 0.01f) pull = screen;
    return {pull, glm::normalize(touch->WorldCoordinates(pull))};
}

/// A phone match of one hero without bots, its hero standing.
client::LocalMatchOptions PhoneMatch(const std::string& hero) {
    client::LocalMatchOptions options;
    options.hero = hero;
    options.phone = true;
    // No bots, so nobody else hurts, stuns or blocks the hero during the test.
    options.bots = 0;
    return options;
}

/// The centre of the button of ability slot `slot`.
glm::vec2 ButtonCentre(int slot) {
    const auto& button = client::TouchInput::Instance()->Buttons()[static_cast<std::size_t>(slot)];
    // An EXPECT, since a fatal assertion cannot be used in a function that returns a value. The
    // centre is returned even when the check fails.
    EXPECT_TRUE(button.active);
    return button.rectTransform.Centre();
}

/// Frames until the hero's own effects have spawned something that was not in `before`; the new objects.
std::vector<sim::ActiveObject*> NewObjects(LocalMatch& match, const std::string& hero, const std::set<Key>& before,
                                           int frames) {
    // Stops at the first frame with something new and returns what that frame added; the list is
    // empty if the frames run out. A caller that runs further frames has to save the keys first.
    std::vector<sim::ActiveObject*> cast;
    for (int frame = 0; frame < frames && cast.empty(); ++frame) {
        match.Frame();
        for (sim::ActiveObject* object : ObjectsOf(hero))
            if (!before.contains(KeyOf(object))) cast.push_back(object);
    }
    return cast;
}

class AimedAbility : public ::testing::TestWithParam<Cast> {};

// Presses, drags and holds, then either lifts the finger or waits for the ability to go on by
// itself. What was cast is found by comparing the hero's objects with those from before the press.
TEST_P(AimedAbility, WaitsWhileTheFingerAimsAndCastsAlongThePull) {
    client::LocalMatchOptions options;
    options.hero = GetParam().hero;
    options.phone = true;
    options.bots = 0;
    LocalMatch match(options);
    ASSERT_TRUE(match.UntilHeroStands());
    match.Frame();
    auto* touch = client::TouchInput::Instance();
    ASSERT_NE(touch, nullptr);
    const auto& button = touch->Buttons()[static_cast<std::size_t>(GetParam().slot)];
    ASSERT_TRUE(button.active);

    // Pull across the hero's facing, so that a cast along the facing cannot pass for an aimed one.
    const kit::FPVector2 facing = Hero()->Transform2D.Forward();
    glm::vec2 pull{-1, 0};
    for (glm::vec2 screen : {glm::vec2{-1, 0}, glm::vec2{0, 1}, glm::vec2{1, 0}, glm::vec2{0, -1}}) {
        const glm::vec2 world = touch->WorldCoordinates(screen);
        const glm::vec2 best = touch->WorldCoordinates(pull);
        const auto across = [&](glm::vec2 w) { return std::abs(w.x * facing.X.AsFloat() + w.y * facing.Y.AsFloat()); };
        if (across(world) < across(best) - 0.01f) pull = screen;
    }
    const glm::vec2 aim = glm::normalize(touch->WorldCoordinates(pull));

    // Taken before the finger goes down, so objects the hero already had out are not mistaken for
    // the cast.
    const std::set<Key> before = RefsOf(ObjectsOf(GetParam().hero));
    const glm::vec2 centre = button.rectTransform.Centre();
    Finger(match, engine::TouchPhase::Began, centre);
    // A frame between press and drag lets the press reach the button before the finger moves away
    // from it.
    match.Frame();
    Finger(match, engine::TouchPhase::Moved, centre + pull * 200.0f);
    match.Frames(40);
    // A charge time is present while the ability is held back, which makes it the sign that the
    // finger is being waited for.
    const sim::AbilityState& held = Hero()->Fields.Abilities[static_cast<std::size_t>(GetParam().slot)];
    EXPECT_TRUE(held.ChargeTimeInSeconds.HasValue()) << "the run waits while the finger is down";
    EXPECT_EQ(RefsOf(ObjectsOf(GetParam().hero)), before) << "nothing is cast while aiming";

    if (GetParam().lift) Finger(match, engine::TouchPhase::Ended, centre + pull * 200.0f);
    std::vector<sim::ActiveObject*> cast;
    // A release should cast within 30 frames. A held finger gets 180, enough for the ability to
    // stop waiting on its own.
    for (int frame = 0; frame < (GetParam().lift ? 30 : 180) && cast.empty(); ++frame) {
        match.Frame();
        for (sim::ActiveObject* object : ObjectsOf(GetParam().hero))
            if (!before.contains(KeyOf(object))) cast.push_back(object);
    }
    ASSERT_FALSE(cast.empty()) << (GetParam().lift ? "the release casts" : "a held button does not block for ever");
    const kit::FPVector2 hero = Hero()->Transform2D.Position;
    int placed = 0;
    for (const sim::ActiveObject* object : cast) {
        const kit::FPVector2 offset = object->Transform2D.Position - hero;
        const glm::vec2 d{offset.X.AsFloat(), offset.Y.AsFloat()};
        // Something spawned on the hero has no meaningful direction, and normalising a tiny offset
        // would give a random one.
        if (glm::length(d) < 0.3f) continue;
        ++placed;
        // 0.85 allows about 32 degrees of spread. If the screen's axes stay at right angles in the
        // world, the facing is at least 45 degrees off the pull, a dot product of at most 0.71, so
        // a cast along the facing fails here.
        EXPECT_GT(glm::dot(glm::normalize(d), aim), 0.85f) << "the cast goes out along the pull";
    }
    // Without this the test would pass if the loop had skipped the whole cast.
    EXPECT_GT(placed, 0) << "the cast placed something away from the hero";
}

// Seventeen cases lift the finger and the last two keep it down.
INSTANTIATE_TEST_SUITE_P(EveryHero, AimedAbility,
                         ::testing::Values(Cast{"tarvick", 1}, Cast{"tarvick", 2}, Cast{"fennowy", 1},
                                           Cast{"fennowy", 2}, Cast{"krundle", 1}, Cast{"maudrin", 1},
                                           Cast{"maudrin", 2}, Cast{"oolmara", 0}, Cast{"oolmara", 1},
                                           Cast{"oolmara", 2}, Cast{"pemmet", 1}, Cast{"pemmet", 2}, Cast{"sivrel", 1},
                                           Cast{"sivrel", 2}, Cast{"yssolin", 1}, Cast{"yssolin", 2},
                                           Cast{"yssolin", 3}, Cast{"tarvick", 2, false}, Cast{"pemmet", 1, false}),
                         [](const ::testing::TestParamInfo<Cast>& info) {
                             // The suffix keeps the names unique, as GoogleTest requires:
                             // tarvick's ability 2 and pemmet's ability 1 appear both lifted and
                             // held.
                             return info.param.hero + "_" + std::to_string(info.param.slot) +
                                    (info.param.lift ? "" : "_held");
                         });

// The parameter is the hero's name; the dash is taken from button 0.
class AimedDash : public ::testing::TestWithParam<std::string> {};

TEST_P(AimedDash, WaitsWhileTheFingerAimsAndRunsAlongThePull) {
    LocalMatch match(PhoneMatch(GetParam()));
    ASSERT_TRUE(match.UntilHeroStands());
    match.Frame();
    const auto [pull, aim] = PullAcrossFacing();
    const glm::vec2 centre = ButtonCentre(0);
    const glm::vec2 start = Flat(Hero()->Transform2D.Position);
    Finger(match, engine::TouchPhase::Began, centre);
    match.Frame();
    Finger(match, engine::TouchPhase::Moved, centre + pull * 200.0f);
    // Long enough for a dash that ignored the finger to show up as movement.
    match.Frames(30);
    EXPECT_LT(glm::length(Flat(Hero()->Transform2D.Position) - start), 0.3f) << "the hero waits while aiming";

    // The fastest step of the next frames: a dash outruns walking (8 paces a second) even where a wall soon stops it.
    Finger(match, engine::TouchPhase::Ended, centre + pull * 200.0f);
    glm::vec2 fastest{0, 0};
    // Measures frame by frame rather than from start to end, since a wall may cut the dash short
    // and leave little total distance.
    for (int frame = 0; frame < 30; ++frame) {
        const glm::vec2 from = Flat(Hero()->Transform2D.Position);
        match.Frame();
        const glm::vec2 step = Flat(Hero()->Transform2D.Position) - from;
        if (glm::length(step) > glm::length(fastest)) fastest = step;
    }
    // A step per frame times 60 frames gives paces a second, so one frame has to cover more than
    // 0.2. The bound of 12 lies clearly above walking speed.
    EXPECT_GT(glm::length(fastest) * 60, 12.0f) << "the release dashes";
    EXPECT_GT(glm::dot(glm::normalize(fastest), aim), 0.85f) << "the dash runs along the pull, not the facing";
}

INSTANTIATE_TEST_SUITE_P(EveryAimedDash, AimedDash,
                         ::testing::Values("tarvick", "sivrel", "krundle", "fennowy", "pemmet"));

TEST(LobbedThrow, LandsFurtherTheLongerThePull) {
    std::vector<float> reach;
    // A fresh match for each length, so that both throws begin alike and the first leaves no
    // cooldown or pot behind. The short pull comes first, so reach[0] is the short throw.
    for (float length : {0.45f, 1.0f}) {
        LocalMatch match(PhoneMatch("pemmet"));
        ASSERT_TRUE(match.UntilHeroStands());
        match.Frame();
        const auto [pull, aim] = PullAcrossFacing();
        const glm::vec2 centre = ButtonCentre(1);
        const std::set<Key> before = RefsOf(ObjectsOf("pemmet"));
        Finger(match, engine::TouchPhase::Began, centre);
        match.Frame();
        // The length is a share of the pad's longest pull, which keeps the test independent of the
        // pad's size in pixels.
        Finger(match, engine::TouchPhase::Moved,
               centre + pull * (length * client::TouchInput::Instance()->AimPad().maxPullDistance()));
        match.Frames(10);
        Finger(match, engine::TouchPhase::Ended,
               centre + pull * (length * client::TouchInput::Instance()->AimPad().maxPullDistance()));
        const std::vector<sim::ActiveObject*> cast = NewObjects(match, "pemmet", before, 30);
        // Exactly one object, so that the first one is certain to be the pot followed below.
        ASSERT_EQ(cast.size(), 1u);
        // Saved before the 60 frames of flight, after which the pointer from the cast can no
        // longer be relied on.
        const Key pot = KeyOf(cast.front());
        match.Frames(60);
        // Looks the pot up again by its key. If it has gone, nothing is added to the list and the
        // size check after the loop fails.
        for (sim::ActiveObject* object : ObjectsOf("pemmet"))
            if (KeyOf(object) == pot) {
                const glm::vec2 offset = Flat(object->Transform2D.Position - Hero()->Transform2D.Position);
                EXPECT_GT(glm::dot(glm::normalize(offset), aim), 0.85f);
                reach.push_back(glm::length(offset));
            }
    }
    ASSERT_EQ(reach.size(), 2u) << "both pots settled";
    EXPECT_GT(reach[1] - reach[0], 2.0f) << "a full pull throws further than a short one";
}

TEST(StunWhileAiming, DropsTheHeldCastAndAimsAnewOnceItWearsOff) {
    LocalMatch match(PhoneMatch("tarvick"));
    ASSERT_TRUE(match.UntilHeroStands());
    match.Frame();
    const auto [pull, aim] = PullAcrossFacing();
    const glm::vec2 centre = ButtonCentre(2);
    const std::set<Key> before = RefsOf(ObjectsOf("tarvick"));
    Finger(match, engine::TouchPhase::Began, centre);
    match.Frame();
    Finger(match, engine::TouchPhase::Moved, centre + pull * 200.0f);
    match.Frames(20);
    // Stops here if the cast is not being held, since its absence after the stun would then prove
    // nothing.
    ASSERT_TRUE(Hero()->Fields.Abilities[2].ChargeTimeInSeconds.HasValue());

    auto* stun = kit::AssetRegistry::Active()->FindByGuid<sim::BehaviorTemplate>("behaviour/stunned");
    ASSERT_NE(stun, nullptr);
    // Put on the hero directly, so the test needs no opponent to stun it.
    ASSERT_NE(sim::CharacterOps::AddEffect(Hero(), stun, sim::Entity::BehaviorIfAlreadyExists::ResetExisting), nullptr);
    match.Frames(5);
    EXPECT_FALSE(Hero()->Fields.Abilities[2].ChargeTimeInSeconds.HasValue()) << "the stun drops the held cast";
    // Also runs 30 frames when nothing is cast, and those count towards the stun wearing off.
    EXPECT_TRUE(NewObjects(match, "tarvick", before, 30).empty()) << "nothing goes off while stunned";
    match.Frames(20);
    // By now 5 + 30 + 20 = 55 frames have passed since the stun, which has to be over by then. No
    // touch event was sent in between, so the hold resumes from the finger still being down.
    EXPECT_TRUE(Hero()->Fields.Abilities[2].ChargeTimeInSeconds.HasValue())
        << "the finger still down aims again once the stun has worn off";

    Finger(match, engine::TouchPhase::Ended, centre + pull * 200.0f);
    // The earlier snapshot still serves, because the check during the stun found nothing new.
    EXPECT_FALSE(NewObjects(match, "tarvick", before, 30).empty()) << "the release after the stun casts";
}

} // namespace
