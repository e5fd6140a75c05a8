/*
 * Loads the catalogue when the holder is created and shares it through the singleton, which also
 * serves as the custom rooms' source of word lists until it is destroyed. Lookups return pointers
 * into the held catalogue, or null while there is none.
 */
#include "client/meta/progression/meta_content.h"

#include "platform/engine/platform/logger.h"

namespace client {

const MetaCatalogue* MetaContent::Catalogue() {
    const MetaContent* holder = Instance();
    return holder ? holder->catalogue_.get() : nullptr;
}

const std::vector<std::string>* MetaContent::WordList(std::string_view name) const {
    if (!catalogue_) return nullptr;
    const auto words = catalogue_->wordLists.find(name);
    return words != catalogue_->wordLists.end() ? &words->second : nullptr;
}

void MetaContent::OnCreate() {
    PersistentSingleton<MetaContent>::OnCreate();
    // A second holder that is not the singleton's instance leaves the registration alone.
    if (Instance() == this) RoomWordLists::Set(this);
    // A catalogue handed in earlier through SetCatalogue is kept and the file is not read.
    if (catalogueFile.empty() || catalogue_) return;
    try {
        catalogue_ = std::make_shared<const MetaCatalogue>(MetaCatalogue::Load(catalogueFile));
    } catch (const std::exception& error) {
        engine::Logger::Error(std::string("MetaContent: ") + error.what());
    }
}

void MetaContent::OnDestroy() {
    if (RoomWordLists::Get() == this) RoomWordLists::Set(nullptr);
    PersistentSingleton<MetaContent>::OnDestroy();
}

} // namespace client
