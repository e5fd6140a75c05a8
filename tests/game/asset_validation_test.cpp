/*
 * Checks that ValidateAssets refuses assets which could loop forever or index out of range, and
 * that its error names the asset and the field. Each refusal case fills a fresh registry with one
 * broken setup, so cases cannot affect each other. The second test loads valid assets of similar
 * kinds and checks that the call leaves the active registry alone.
 */
#include "sim/behaviours/caster.h"
#include "sim/game/abilities/caster_effects.h"
#include "sim/game/abilities/choice_effects.h"
#include "sim/game/abilities/transitions.h"
#include "sim/game/asset_validation.h"
#include "sim/game/minds/scripted_bots.h"
#include "sim/game/rules/last_team_standing.h"
#include "sim/game/rules/singleplayer.h"
#include "sim/game/rules/team_deathmatch.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace sim {
namespace {

// One broken setup and the error expected from it. The add function edits assets after they are
// registered, which works because validation runs only once it has returned.
struct Refusal {
    const char* name;
    std::function<void(kit::AssetRegistry&)> add;
    /// What the error text must hold: the asset's GUID and the field.
    std::string guid, field;
};

template <class T>
std::shared_ptr<T> Put(kit::AssetRegistry& registry, const std::string& guid) {
    auto asset = std::make_shared<T>(guid);
    // The registry and the caller share the same object, so changes made through the returned
    // pointer are seen by the later validation.
    registry.Add(asset);
    return asset;
}

TEST(AssetValidation, AssetsThatWouldHangOrIndexOutOfRangeAreRefusedByAssetAndField) {
    // The sizes sit just outside what is accepted: zero or five teams, nine objectives, input
    // index 8. In the waypoint case the list has one entry, so link 0 is valid and link 3 is not,
    // and the error has to give the position of the waypoint as well.
    const Refusal cases[] = {
        {"an empty team list", [](auto& r) { Put<TeamDeathmatch>(r, "tdm"); }, "tdm", "teams"},
        {"five teams", [](auto& r) { Put<LastTeamStanding>(r, "lts")->teams.resize(5); }, "lts", "teams"},
        {"nine objectives", [](auto& r) { Put<Singleplayer>(r, "solo")->objectives.resize(9); }, "solo", "objectives"},
        {"a firing period of 0", [](auto& r) { Put<RegularFireBot>(r, "rhythm")->every = 0; }, "rhythm", "every"},
        {"a button outside the input", [](auto& r) { Put<StandAndShootBot>(r, "gunner")->inputIndex = 8; }, "gunner",
         "inputIndex"},
        {"a waypoint link outside the list", [](auto& r) { Put<MapExtraData>(r, "map")->waypoints = {{{}, {0, 3}}}; },
         "map", "waypoints[0].nextIdxs"},
        {"two guards that negate each other",
         [](auto& r) {
             Put<Not>(r, "not-a")->not_ = {"not-b"};
             Put<Not>(r, "not-b")->not_ = {"not-a"};
         },
         "not-a", "not"},
        {"an effect that casts itself",
         [](auto& r) { Put<CastRandom>(r, "again")->choices = {{kit::FP::One, {{"again"}}}}; }, "again", "casts"},
        {"a callback that invokes itself",
         [](auto& r) {
             // The loop spans two kinds of asset: invoke triggers callback, and callback casts
             // invoke. The error is expected at the callback's cast field.
             Put<InvokeCallback>(r, "invoke")->on = {"callback"};
             Put<Callback>(r, "callback")->cast = {{Caster::Where::Here, {"invoke"}}};
         },
         "callback", "cast"},
    };
    for (const Refusal& c : cases) {
        SCOPED_TRACE(c.name);
        kit::AssetRegistry registry;
        c.add(registry);
        try {
            ValidateAssets(registry);
            ADD_FAILURE() << "loads";
        } catch (const std::invalid_argument& error) {
            const std::string text = error.what();
            // The quotes make the match cover a whole GUID, so a short one such as "map" is not
            // found inside another word.
            EXPECT_NE(text.find("'" + c.guid + "'"), std::string::npos) << text;
            EXPECT_NE(text.find(c.field), std::string::npos) << text;
        }
    }
}

TEST(AssetValidation, SoundAssetsLoadAndTheActiveRegistryStaysActive) {
    kit::AssetRegistry active;
    active.Activate();
    kit::AssetRegistry loaded;
    Put<TeamDeathmatch>(loaded, "tdm")->teams.resize(2);
    Put<RegularFireBot>(loaded, "rhythm");
    auto invoke = Put<InvokeCallback>(loaded, "invoke");
    invoke->on = {"callback"};
    // The same chain as in the refused case, except that the callback casts "other", which has no
    // choices. The chain ends there and is accepted.
    Put<Callback>(loaded, "callback")->cast = {{Caster::Where::Here, {"other"}}};
    Put<CastRandom>(loaded, "other");
    EXPECT_NO_THROW(ValidateAssets(loaded));
    // Validation works on a registry that is not the active one, and must leave the earlier
    // activation in place when it returns.
    EXPECT_EQ(kit::AssetRegistry::Active(), &active);
}

} // namespace
} // namespace sim
