#include "client/meta/progression/meta_content.h"

#include "platform/engine/platform/logger.h"

namespace client {

const MetaCatalogue* MetaContent::Catalogue() {
    const MetaContent* holder = Instance();
    return holder ? holder->catalogue_.get() : nullptr;
}

void MetaContent::OnCreate() {
    PersistentSingleton<MetaContent>::OnCreate();
    if (catalogueFile.empty() || catalogue_) return;
    try {
        catalogue_ = std::make_shared<const MetaCatalogue>(MetaCatalogue::Load(catalogueFile));
    } catch (const std::exception& error) {
        engine::Logger::Error(std::string("MetaContent: ") + error.what());
    }
}

} // namespace client
