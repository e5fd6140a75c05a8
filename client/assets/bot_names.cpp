#include "client/assets/bot_names.h"

#include "client/assets/asset_db.h"

namespace client {

std::string TrainingAIMindAsset::Name(const MindNaming& mind, engine::Random& random) const {
    if (auto known = namesByEntity_.find(mind.mindHash); known != namesByEntity_.end()) return known->second;
    std::vector<RandomNameGenerator::WordList> lists = namePieces;
    lists.push_back({mind.heroName});
    const RandomNameGenerator generator(mind.offline ? offlineNameFormatString : onlineNameFormatString, lists);
    std::string name;
    for (std::int32_t attempt = 0;; ++attempt) {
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

void TrainingAIMindAsset::ResetCaches() {
    namesByEntity_.clear();
    usedNames_.clear();
}

void ResetBotNameCaches() {
    TrainingAIMindAsset::ResetCaches();
    StandAndShootBotAsset::ResetCaches();
    RegularFireBotAsset::ResetCaches();
}

void RegisterBotNames() {
    AssetDB::RegisterContainer("TrainingAIMind", [](std::shared_ptr<kit::Asset> asset) -> std::unique_ptr<AssetBase> {
        return std::make_unique<TrainingAIMindAsset>(std::move(asset));
    });
    AssetDB::RegisterContainer("StandAndShootBot", [](std::shared_ptr<kit::Asset> asset) -> std::unique_ptr<AssetBase> {
        return std::make_unique<StandAndShootBotAsset>(std::move(asset));
    });
    AssetDB::RegisterContainer("RegularFireBot", [](std::shared_ptr<kit::Asset> asset) -> std::unique_ptr<AssetBase> {
        return std::make_unique<RegularFireBotAsset>(std::move(asset));
    });
}

} // namespace client
