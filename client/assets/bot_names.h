#pragma once

#include "client/assets/asset_base.h"
#include "client/assets/hero_client_data.h"
#include "client/assets/name_generators.h"
#include "sim/game/minds/player_mind.h"
#include "sim/game/minds/scripted_bots.h"
#include "sim/game/minds/training_ai_mind.h"
#include "sim/state/entities.h"

#include <boost/describe.hpp>

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

/// The display names of minds. Humans show the name of their join data; bots get names that every peer draws
/// alike, from a generator seeded with the mind's reference and the match seed, cached per mind for the match.
/// Names may be absent and are shown as plain text.
namespace client {

/// What a bot's name is drawn from: the mind's reference hash (`EntityRef::GetHashCode`), the match seed, the
/// hero's display name and whether the session is offline.
struct MindNaming {
    std::int32_t mindHash = 0;
    std::int32_t matchSeed = 0;
    std::string heroName;
    bool offline = false;
};

/// The container of a mind's controller asset: it knows the display name of the minds it controls.
class MindDataAsset {
public:
    virtual ~MindDataAsset() = default;
    /// The display name of `mind` in the current frame; none when it has none. `offline` tells a local session.
    [[nodiscard]] virtual std::optional<std::string> Name(const sim::Mind& mind, bool offline) const = 0;
};

/// A human's mind shows the name of its player's join data; in a singleplayer match, the local player's realtime
/// nickname, whatever the join data hold.
class PlayerMindAsset final : public AssetOf<sim::PlayerMind>, public MindDataAsset {
public:
    using AssetOf::AssetOf;
    [[nodiscard]] std::optional<std::string> Name(const sim::Mind& mind, bool offline) const override;
    /// The name of a human's mind: `localNickname` in a singleplayer match when the realtime client has one, else
    /// the join data's name; none without join data.
    [[nodiscard]] static std::optional<std::string>
    Name(bool singleplayer, const std::optional<std::string>& localNickname, const sim::RuntimePlayer* joinData);
};

class TrainingAIMindAsset : public DescribedAsset<TrainingAIMindAsset, sim::TrainingAIMind>, public MindDataAsset {
public:
    using DescribedAsset::DescribedAsset;

    std::string onlineNameFormatString = "{0}";
    std::string offlineNameFormatString = "{0}";
    /// The GUIDs of the word lists of the name; {n} after them is the hero's name.
    std::vector<std::string> namePieces;
    std::int32_t maxRerollsForUniqueName = 40;
    /// The words of `namePieces`, list by list, as the loaded database holds them.
    std::vector<RandomNameGenerator::WordList> pieceWords;

    void Loaded() override;

    /// The bot's name: drawn once per mind and match, with up to `maxRerollsForUniqueName` rerolls to avoid a
    /// name already handed out; the last draw stands when all collide.
    [[nodiscard]] std::string Name(const MindNaming& mind, engine::Random& random) const;
    /// The name of bot `index` of `slotOrder` (every bot of the match in slot order): the bots before it are
    /// named first, so rerolls come out the same on every peer whichever name a screen asks for first.
    [[nodiscard]] std::string Name(const std::vector<MindNaming>& slotOrder, std::size_t index,
                                   engine::Random& random) const;
    /// The name of a training bot of the current frame, in the slot order of every training bot of the frame.
    [[nodiscard]] std::optional<std::string> Name(const sim::Mind& mind, bool offline) const override;
    static void ResetCaches();

private:
    static inline std::map<std::int32_t, std::string> namesByEntity_;
    static inline std::set<std::string> usedNames_;
};
BOOST_DESCRIBE_STRUCT(TrainingAIMindAsset, (),
                      (onlineNameFormatString, offlineNameFormatString, namePieces, maxRerollsForUniqueName))

/// The words of the word list with this GUID; empty when there is none.
[[nodiscard]] std::vector<std::string> WordsOf(const std::string& guid);

/// The scripted bots draw from one list, without rerolls or the hero's name.
template <class Self, class Sim>
// NOLINTNEXTLINE(bugprone-crtp-constructor-accessibility): made through the inherited constructor.
class ScriptedBotAsset : public DescribedAsset<Self, Sim>, public MindDataAsset {
public:
    using DescribedAsset<Self, Sim>::DescribedAsset;

    std::string pickNamesFrom; ///< The GUID of the word list.
    std::string offlineNameFormatString = "{0}";
    /// The words of `pickNamesFrom`, as the loaded database holds them.
    RandomNameGenerator::WordList pickWords;

    void Loaded() override { pickWords = WordsOf(pickNamesFrom); }

    [[nodiscard]] std::string Name(const MindNaming& mind, engine::Random& random) const {
        if (auto known = names_.find(mind.mindHash); known != names_.end()) return known->second;
        const RandomNameGenerator generator(offlineNameFormatString, {pickWords});
        return names_[mind.mindHash] = generator.Generate(random, mind.mindHash ^ mind.matchSeed);
    }
    [[nodiscard]] std::optional<std::string> Name(const sim::Mind& mind, bool offline) const override;
    static void ResetCaches() { names_.clear(); }

private:
    static inline std::map<std::int32_t, std::string> names_;
};

class StandAndShootBotAsset : public ScriptedBotAsset<StandAndShootBotAsset, sim::StandAndShootBot> {
public:
    using ScriptedBotAsset::ScriptedBotAsset;
};
BOOST_DESCRIBE_STRUCT(StandAndShootBotAsset, (), (pickNamesFrom, offlineNameFormatString))

class RegularFireBotAsset : public ScriptedBotAsset<RegularFireBotAsset, sim::RegularFireBot> {
public:
    using ScriptedBotAsset::ScriptedBotAsset;
};
BOOST_DESCRIBE_STRUCT(RegularFireBotAsset, (), (pickNamesFrom, offlineNameFormatString))

/// Empties every bot name cache; each match start calls it, so names never carry over.
void ResetBotNameCaches();
/// What the bot names are drawn from for a mind of the current frame.
[[nodiscard]] MindNaming NamingOf(const sim::Mind& mind, bool offline);
/// The generator that every seeded name draw uses: each draw reseeds it and puts its state back.
[[nodiscard]] engine::Random& NameRandom();

template <class Self, class Sim>
std::optional<std::string> ScriptedBotAsset<Self, Sim>::Name(const sim::Mind& mind, bool offline) const {
    return Name(NamingOf(mind, offline), NameRandom());
}

/// The name of a bot mind of the current frame, as its controller's container gives it (`MindDataAsset::Name`):
/// training bots in the slot order of every training bot of the frame, so that rerolls agree between peers. None
/// for a human's mind, a mind whose controller has no bot container, when there is no current frame, and (with one
/// warning per run) when an authored word list is empty or a placeholder has no list.
[[nodiscard]] std::optional<std::string> BotDisplayName(const sim::Mind& mind, bool offline);
/// The name of a human's mind of the current frame, as `PlayerMindAsset::Name` gives it; none without a frame.
[[nodiscard]] std::optional<std::string> HumanDisplayName(const sim::Mind& mind);
/// Registers the bot containers for their simulation classes.
void RegisterBotNames();

} // namespace client
