#include "client/flow/rooms/room_catalogue.h"

#include <algorithm>

namespace client {

namespace {

template <class T, class Member>
const T* FirstWith(const std::vector<T>& list, Member member, std::string_view value) {
    auto found = std::ranges::find_if(list, [&](const T& entry) { return entry.*member == value; });
    return found == list.end() ? nullptr : &*found;
}

RoomCatalogue& Installed() {
    static RoomCatalogue catalogue;
    return catalogue;
}

struct Loading {
    std::function<RoomCatalogue()> loader;
    bool loaded = false;
};
Loading& Load() {
    static Loading loading;
    return loading;
}

} // namespace

const RoomCatalogue::Map* RoomCatalogue::MapByScene(std::string_view sceneName) const {
    return FirstWith(maps, &Map::sceneName, sceneName);
}
const RoomCatalogue::Map* RoomCatalogue::MapByGuid(std::string_view guid) const {
    return FirstWith(maps, &Map::guid, guid);
}
const RoomCatalogue::Mode* RoomCatalogue::ModeByName(std::string_view name) const {
    return FirstWith(modes, &Mode::name, name);
}
const RoomCatalogue::Mode* RoomCatalogue::ModeByGuid(std::string_view guid) const {
    return FirstWith(modes, &Mode::guid, guid);
}
const RoomCatalogue::Hero* RoomCatalogue::HeroByGuid(std::string_view guid) const {
    return FirstWith(heroes, &Hero::guid, guid);
}
const RoomCatalogue::Kit* RoomCatalogue::KitByName(std::string_view name) const {
    return FirstWith(kits, &Kit::name, name);
}

const RoomCatalogue& RoomCatalogue::Current() {
    return Installed();
}
void RoomCatalogue::Install(RoomCatalogue catalogue) {
    Installed() = std::move(catalogue);
    Load().loaded = true;
}

void RoomCatalogue::SetLoader(std::function<RoomCatalogue()> loader) {
    Load().loader = std::move(loader);
    Load().loaded = false;
}

void RoomCatalogue::EnsureLoaded() {
    if (Load().loaded || !Load().loader) return;
    Installed() = Load().loader();
    Load().loaded = true;
}

} // namespace client
