/*
 * Turns a mind into the name shown for it. BotDisplayName finds the container of the mind's
 * controller and calls its Name, which gathers a MindNaming from the current frame and draws from
 * the word lists that Loaded resolved; HumanDisplayName uses the join data or the local nickname
 * instead. Drawn names stay in static caches shared by all containers of a bot class, so
 * ResetBotNameCaches has to run between matches.
 */
#include "client/assets/bot_names.h"

#include "client/assets/asset_db.h"
#include "client/assets/client_asset.h"
#include "client/backend/realtime_client.h"
#include "platform/engine/platform/logger.h"
#include "sim/content/authored_data.h"
#include "sim/game/rules/singleplayer.h"
#include "sim/state/frame.h"

#include <utility>

namespace client {

// Without a current frame or runtime config the seed stays 0, and without a hero container the
// hero's name stays empty.
MindNaming NamingOf(const sim::Mind& mind, bool offline) {
    MindNaming naming;
    naming.mindHash = mind._entity._ref.GetHashCode();
    const sim::Frame* frame = sim::Frame::Current;
    if (frame != nullptr && frame->RuntimeConfig() != nullptr) naming.matchSeed = frame->RuntimeConfig()->Seed;
    if (const auto* hero = ClientAsset(mind.Fields._CharacterTemplate))
        naming.heroName = hero->uiProperties.GetPrettyName(*hero);
    naming.offline = offline;
    return naming;
}

engine::Random& NameRandom() {
    static engine::Random random;
    return random;
}

std::optional<std::string> PlayerMindAsset::Name(const sim::Mind& mind, bool) const {
    return HumanDisplayName(mind);
}

std::optional<std::string> HumanDisplayName(const sim::Mind& mind) {
    sim::Frame* frame = sim::Frame::Current;
    if (frame == nullptr) return std::nullopt;
    const sim::RuntimeConfig* config = frame->RuntimeConfig();
    const AssetBase* rules = config != nullptr && config->GameRules.Guid
                                 ? AssetDB::FindAsset(std::string_view(*config->GameRules.Guid))
                                 : nullptr;
    // The mode is told by the class of the rules object, so rules derived from sim::Singleplayer
    // count too.
    const bool singleplayer = rules != nullptr && dynamic_cast<const sim::Singleplayer*>(&rules->AssetObject());
    std::optional<std::string> nickname;
    if (const RealtimeService* realtime = RealtimeClient::Current()) nickname = realtime->Nickname();
    return PlayerMindAsset::Name(singleplayer, nickname, frame->GetPlayerData(mind.Fields.State.PlayerMind.Player));
}

std::optional<std::string> PlayerMindAsset::Name(bool singleplayer, const std::optional<std::string>& localNickname,
                                                 const sim::RuntimePlayer* joinData) {
    // An empty nickname counts as none and falls through to the join data.
    if (singleplayer && localNickname && !localNickname->empty()) return localNickname;
    if (joinData == nullptr) return std::nullopt;
    return joinData->name;
}

std::vector<std::string> WordsOf(const std::string& guid) {
    const auto* container = AssetDB::FindAsset(std::string_view(guid));
    const auto* list = container != nullptr ? dynamic_cast<const sim::WordList*>(&container->AssetObject()) : nullptr;
    return list != nullptr ? list->words : std::vector<std::string>{};
}

// The first draw settles the name: a cached mind returns before its hero, seed or offline flag is
// looked at, until ResetCaches runs.
std::string TrainingAIMindAsset::Name(const MindNaming& mind, engine::Random& random) const {
    if (auto known = namesByEntity_.find(mind.mindHash); known != namesByEntity_.end()) return known->second;
    std::vector<RandomNameGenerator::WordList> lists = pieceWords;
    // With two name pieces, their words fill {0} and {1}, and the hero's name, a list of one word,
    // fills {2}.
    lists.push_back({mind.heroName});
    const RandomNameGenerator generator(mind.offline ? offlineNameFormatString : onlineNameFormatString, lists);
    std::string name;
    for (std::int32_t attempt = 0;; ++attempt) {
        // The attempt is mixed into the seed because an unchanged seed would only repeat the
        // colliding name. With hash 12 and match seed 10, attempt 0 uses 6 and attempt 1 uses 7; a
        // limit of 40 allows 41 draws.
        name = generator.Generate(random, mind.mindHash ^ mind.matchSeed ^ attempt);
        if (!usedNames_.contains(name) || attempt >= maxRerollsForUniqueName) break;
    }
    namesByEntity_[mind.mindHash] = name;
    usedNames_.insert(name);
    return name;
}

std::string TrainingAIMindAsset::Name(const std::vector<MindNaming>& slotOrder, std::size_t index,
                                      engine::Random& random) const {
    for (std::size_t i = 0; i < index && i < slotOrder.size(); ++i) (void)Name(slotOrder[i], random);
    return Name(slotOrder.at(index), random);
}

// An unknown GUID still adds an empty list, so the pieces after it keep their placeholder numbers.
// Clearing first keeps a second load from appending the lists again.
void TrainingAIMindAsset::Loaded() {
    pieceWords.clear();
    for (const std::string& piece : namePieces) pieceWords.push_back(WordsOf(piece));
}

// Both caches go together: if only the names by mind were cleared, a mind's redraw would collide
// with its own old name and be rerolled.
void TrainingAIMindAsset::ResetCaches() {
    namesByEntity_.clear();
    usedNames_.clear();
}

void ResetBotNameCaches() {
    TrainingAIMindAsset::ResetCaches();
    StandAndShootBotAsset::ResetCaches();
    RegularFireBotAsset::ResetCaches();
}

std::optional<std::string> BotDisplayName(const sim::Mind& mind, bool offline) {
    const auto* controller = dynamic_cast<const MindDataAsset*>(AssetDB::ClientData<AssetBase>(mind.Fields._Template));
    if (controller == nullptr || dynamic_cast<const PlayerMindAsset*>(controller) != nullptr) return std::nullopt;
    if (sim::Frame::Current == nullptr || sim::Frame::Current->Entities() == nullptr) return std::nullopt;
    try {
        // A draw that throws leaves no cache entry for its mind, so the next call tries again.
        return controller->Name(mind, offline);
    } catch (const std::logic_error& error) {
        // Authored lists the bake lets through still never stop a frame: the name is left absent.
        static bool logged = false;
        if (!std::exchange(logged, true))
            engine::Logger::Warn(std::string("A bot name cannot be drawn: ") + error.what());
        return std::nullopt;
    }
}

std::optional<std::string> TrainingAIMindAsset::Name(const sim::Mind& mind, bool offline) const {
    sim::Frame* frame = sim::Frame::Current;
    if (frame == nullptr || frame->Entities() == nullptr) return std::nullopt;
    std::vector<MindNaming> slotOrder;
    std::optional<std::size_t> index;
    auto minds = frame->GetAllMinds();
    while (minds.Next()) {
        const sim::Mind& other = *minds.Current;
        if (AssetDB::ClientData<AssetBase>(other.Fields._Template) != this) continue;
        // Taken before the push, the size is this mind's own position: after two earlier bots it
        // is 2. Minds are matched by address, so a copy is not found and is named alone below.
        if (&other == &mind) index = slotOrder.size();
        slotOrder.push_back(NamingOf(other, offline));
    }
    if (!index) return Name(NamingOf(mind, offline), NameRandom());
    return Name(slotOrder, *index, NameRandom());
}

void RegisterBotNames() {
    AssetDB::RegisterDefaultContainerOf<PlayerMindAsset>("PlayerMind");
    AssetDB::RegisterDefaultContainerOf<TrainingAIMindAsset>("TrainingAIMind");
    AssetDB::RegisterDefaultContainerOf<StandAndShootBotAsset>("StandAndShootBot");
    AssetDB::RegisterDefaultContainerOf<RegularFireBotAsset>("RegularFireBot");
}

} // namespace client
