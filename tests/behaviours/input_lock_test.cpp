/*
 * Checks which buttons an input lock releases and how teleporter pads move characters. The lock is
 * tested by calling Apply directly on a fully pressed input and a prepared character, without
 * running ticks. The pads are tested by placing characters on them and ticking, with map data that
 * links every pad to its destination. Both fixtures create their templates up front, and settings
 * that a test changes are written before Start.
 */
#include "sim/behaviours/bomb.h"
#include "sim/behaviours/input_lock.h"
#include "tests/behaviours/fixtures/effects_arena.h"

#include <gtest/gtest.h>

namespace sim {
namespace {

using effects_testing::Arena;
using Abilities = DisableInput::DisableAbilities;

class InputLock : public Arena {
public:
    std::shared_ptr<AbilityInput> abilityInput = Add(std::make_shared<AbilityInput>("ability input"));
    std::shared_ptr<PlantBomb> plantInput = Add(std::make_shared<PlantBomb>("plant input"));
    std::shared_ptr<AbilityData> dash = Add(std::make_shared<AbilityData>("dash"));
    std::shared_ptr<AbilityData> shot = Add(std::make_shared<AbilityData>("shot"));

    /// A character whose input slot 0 drives `dash`, slot 1 drives `shot` (being charged when `charging`), slot
    /// 2 is a plant input and slot 3 is empty.
    Character* Hero(bool charging) {
        Character* c = AddCharacter({kit::FP(0), kit::FP(0)});
        c->Transform2D.Rotation = kit::FP::Half;
        c->Fields.Abilities[0]._template.SetAsset(dash.get());
        c->Fields.Abilities[1]._template.SetAsset(shot.get());
        // A charge time above zero is what makes the ability count as currently active for the
        // lock.
        if (charging) c->Fields.Abilities[1].ChargeTimeInSeconds = kit::FP::One;
        for (int i = 0; i < 2; ++i) {
            c->Fields.inputs[i].active = true;
            c->Fields.inputs[i]._template.SetAsset(abilityInput.get());
            // Links input slot i to ability i, so a lock that knows only the ability can find out
            // which button drives it.
            c->Fields.inputs[i].state.ability.abilityIdx = i;
        }
        c->Fields.inputs[2].active = true;
        c->Fields.inputs[2]._template.SetAsset(plantInput.get());
        return c;
    }
    // Every field gets a value of its own and every button is down, so any change the lock makes
    // is visible in the result.
    static InputStruct AllPressed() {
        InputStruct input;
        input.UnnormalizedMovement_WorldCoordinates = {kit::FP(1), kit::FP(2)};
        input.UnnormalizedCastDirection_WorldCoordinates = {kit::FP(3), kit::FP(4)};
        input.castMagnitude = kit::FP::Half;
        for (bool& pressed : input.isPressed) pressed = true;
        return input;
    }
};

TEST_P(InputLock, ReleasesTheButtonsItsModeSays) {
    struct Case {
        const char* name;
        Abilities mode;
        bool keepDash;
        bool charging;
        // The flags expected after the lock, indexed by input slot: dash, shot, plant and the
        // empty one.
        std::array<bool, 4> pressed;
    };
    // All also releases the empty slot 3, whereas ExceptCurrentlyActiveOnes leaves it pressed and
    // releases only slots with an idle ability or a plant input. A listed ability survives All,
    // and a charging one survives the second mode.
    const Case cases[] = {
        {"no release", Abilities::No, false, false, {true, true, true, true}},
        {"all", Abilities::All, false, false, {false, false, false, false}},
        {"all but a listed ability", Abilities::All, true, false, {true, false, false, false}},
        {"idle abilities and the plant input",
         Abilities::ExceptCurrentlyActiveOnes,
         false,
         false,
         {false, false, false, true}},
        {"a charging ability stays", Abilities::ExceptCurrentlyActiveOnes, false, true, {false, true, false, true}},
    };
    Start();
    Between([&] {
        for (const Case& c : cases) {
            // A fresh lock for each case, so the exception list of one case does not carry over to
            // the next.
            DisableInput lock("lock");
            // Movement locking is switched off, so the movement must come out exactly as it went
            // in.
            lock.disableMovement = false;
            lock.disableAbilities = c.mode;
            if (c.keepDash) lock.doNotDisableThese = std::vector<AbilityDataLink>{{"dash"}};
            const InputStruct out = lock.Apply(AllPressed(), Hero(c.charging));
            for (int i = 0; i < 4; ++i) EXPECT_EQ(out.isPressed[i], c.pressed[i]) << c.name << ", flag " << i;
            EXPECT_EQ(out.UnnormalizedMovement_WorldCoordinates, AllPressed().UnnormalizedMovement_WorldCoordinates);
            EXPECT_EQ(out.castMagnitude, kit::FP::Half) << "the cast is never touched";
        }
    });
}

TEST_P(InputLock, AnUnknownModeIsAnError) {
    Start();
    Between([&] {
        DisableInput lock("lock");
        // 7 is none of the modes used above. The lock must throw for such a value instead of
        // quietly treating it as one of them.
        lock.disableAbilities = static_cast<Abilities>(7);
        EXPECT_THROW((void)lock.Apply(AllPressed(), Hero(false)), std::logic_error);
    });
}

class Pads : public Arena {
public:
    std::shared_ptr<Teleporter> pad = Add(std::make_shared<Teleporter>("pad"));
    std::shared_ptr<ThisCharacterCantTeleport> cooldown = Add(std::make_shared<ThisCharacterCantTeleport>("cooldown"));
    std::shared_ptr<MapExtraData> data = Add(std::make_shared<MapExtraData>("arena data"));
    // Indices returned by AddCollider. They key the teleporter entries and also find a pad's slot
    // among the frame's statics.
    int first = 0;
    int second = 0;
    int unused = 0;

    void SetUp() override {
        first = AddCollider("first", "pad", {kit::FP(0), kit::FP(0)});
        second = AddCollider("second", "pad", {kit::FP(10), kit::FP(0)});
        unused = AddCollider("unused", "pad", {kit::FP(40), kit::FP(40)});
        // The first pad at (0, 0) leads to (10, 0), which is where the second pad lies; that one
        // leads on to (20, 0), where there is no pad. The chain lets a test see whether arriving
        // on a pad triggers it. Nothing is placed on the third pad.
        data->teleporters = {{first, {kit::FP(10), kit::FP(0)}},
                             {second, {kit::FP(20), kit::FP(0)}},
                             {unused, {kit::FP(0), kit::FP(30)}}};
        // The indices follow the order in which the pads were added, which is also the order of
        // the teleporter entries above.
        data->staticDataIdxs = {0, 1, 2};
        map->UserAssetGuid = "arena data";
    }
    // Goes from the collider's static slot to the state entity it refers to, so the arena must
    // have been started and the pad must have its state.
    kit::FP TimeSince(int collider) {
        return frame->Get<Behavior_Teleporter>(EntityRefBehavior_Teleporter(frame->Global()->statics[collider].state))
            ->Fields.timeSinceLastTeleport;
    }
};

TEST_P(Pads, MoveACharacterOnceOnItsFirstContact) {
    Start();
    EntityRefCharacter who;
    EntityRefActiveObject shot;
    Between([&] {
        who = AddCharacter({kit::FP(0), kit::FP::Half})->GetRef();
        // The object overlaps the same pad as the character, so its unchanged x shows that the pad
        // tells the two kinds apart.
        shot = AddObject({-kit::FP::Half, -kit::FP::Half})->GetRef();
    });
    Tick();
    EXPECT_EQ(Get<Character>(who)->Transform2D.Position, (kit::FPVector2{kit::FP(10), kit::FP(0)}));
    EXPECT_EQ(Get<ActiveObject>(shot)->Transform2D.Position.X, -kit::FP::Half) << "objects pass over pads";
    EXPECT_EQ(TimeSince(first), frame->DeltaTime()) << "reset by the contact, then counted by the update";
    EXPECT_EQ(TimeSince(unused), kit::FP::MaxValue) << "a pad that moved nobody keeps the largest value";
    Tick();
    EXPECT_EQ(Get<Character>(who)->Transform2D.Position, (kit::FPVector2{kit::FP(20), kit::FP(0)}))
        << "landing on the second pad is a first contact there";
    // The first pad was not used again in the second tick, so its counter has gone on from one
    // tick's length to two.
    EXPECT_EQ(TimeSince(first), frame->DeltaTime() + frame->DeltaTime());
}

TEST_P(Pads, TeleportEffectsStopTheNextPad) {
    // 30 frames outlast the three ticks of the test, so the effect is still held at the end.
    cooldown->duration = {kit::FP(30), Duration_Units::Frames};
    constants->applyOnTeleport = {{"cooldown"}};
    Start();
    EntityRefCharacter who;
    Between([&] { who = AddCharacter({kit::FP(0), kit::FP::Half})->GetRef(); });
    Ticks(3);
    // Without the effect the character would have gone on to (20, 0) in the second tick, as in the
    // test before. Here it stays on the second pad.
    EXPECT_EQ(Get<Character>(who)->Transform2D.Position, (kit::FPVector2{kit::FP(10), kit::FP(0)}));
    EXPECT_TRUE(Entity::HasComponent<ThisCharacterCantTeleport>(&Get<Character>(who)->_entity));
}

SIM_ARENA_SUITE(InputLock);
SIM_ARENA_SUITE(Pads);

} // namespace
} // namespace sim
