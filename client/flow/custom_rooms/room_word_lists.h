#pragma once

#include "client/foundation/seam_slot.h"

#include <string>
#include <string_view>
#include <vector>

namespace client {

/// The named word lists of the run's catalogue, which the meta-game loads above the flow. Custom rooms are named
/// from "room_name_places" and "room_name_things" when the content authors no room name generator.
class RoomWordLists : public SeamSlot<RoomWordLists> {
public:
    virtual ~RoomWordLists() = default;
    /// The list of that name; null for none.
    [[nodiscard]] virtual const std::vector<std::string>* WordList(std::string_view name) const = 0;
};

} // namespace client
