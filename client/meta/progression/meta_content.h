#pragma once

#include "client/flow/custom_rooms/room_word_lists.h"
#include "client/foundation/singleton.h"
#include "client/meta/progression/meta_catalogue.h"

#include <boost/describe.hpp>

#include <memory>
#include <string>

namespace client {

/// Holds the run's progression catalogue for the menus. The game points `catalogueFile` at the baked
/// `catalogue.json`; a missing or broken file is logged and leaves the menus without progression content. The live
/// holder also answers the flow's custom rooms with the catalogue's word lists.
class MetaContent : public PersistentSingleton<MetaContent>, public RoomWordLists {
public:
    std::string catalogueFile;
    BOOST_DESCRIBE_CLASS(MetaContent, (), (catalogueFile), (), ())

    /// The live holder's catalogue, or null.
    static const MetaCatalogue* Catalogue();
    void SetCatalogue(std::shared_ptr<const MetaCatalogue> catalogue) { catalogue_ = std::move(catalogue); }

    [[nodiscard]] const std::vector<std::string>* WordList(std::string_view name) const override;

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    std::shared_ptr<const MetaCatalogue> catalogue_;
};

} // namespace client
