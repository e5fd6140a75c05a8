#pragma once

#include "client/backend/realtime_client.h"
#include "client/flow/rooms/room_catalogue.h"
#include "platform/engine/world.h"
#include "tests/flow/fake_realtime.h"

#include <memory>
#include <utility>

namespace flow_test {

/// A small catalogue: two maps, a deathmatch, a bots-only team mode and the singleplayer mode, two heroes and
/// one hero kit.
inline client::RoomCatalogue SmallCatalogue() {
    client::RoomCatalogue catalogue;
    catalogue.maps = {{"Quarry", "quarry", "map-quarry"}, {"Orchard", "orchard", "map-orchard"}};
    catalogue.modes = {
        {"Deathmatch", "mode-dm", "Deathmatch", client::ModeKind::Deathmatch, client::BotSettings::NoBots, 0},
        {"Bot Brawl", "mode-bots", "Bot brawl", client::ModeKind::LastTeamStanding, client::BotSettings::BotsVsBots, 2},
        {"Practice", "mode-solo", "Practice", client::ModeKind::Singleplayer, client::BotSettings::NoBots, 0}};
    catalogue.heroes = {{"Tarvick", "hero-tarvick", "Tarvick", true}, {"Yssolin", "hero-yssolin", "Yssolin", false}};
    catalogue.kits = {{"AllHeroes", {"hero-tarvick", "hero-yssolin"}}};
    catalogue.scenarios = {{"Quarry drill", "map-quarry", "mode-solo", "hero-tarvick", 0, {}}};
    catalogue.roomMaps = {"quarry", "orchard"};
    catalogue.roomModes = {"Deathmatch", "Bot Brawl"};
    catalogue.extraConstantsGuid = "constants";
    return catalogue;
}

/// A world with the realtime client over a fake service, connected to the lobby, and the small catalogue.
struct RealtimeWorld {
    explicit RealtimeWorld(engine::Environment environment = {}) : world(std::move(environment)) {
        auto service = std::make_unique<FakeRealtime>();
        fake = service.get();
        fake->state = client::RealtimeService::State::Connected;
        fake->nickname = "Ada";
        world.CreateObject("Realtime").AddComponent<client::RealtimeClient>().SetService(std::move(service));
        client::RoomCatalogue::Install(SmallCatalogue());
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) world.RunFrame(1.0f / 60);
    }

    engine::World world;
    FakeRealtime* fake = nullptr;
};

} // namespace flow_test
