/*
 * Builds the run-long objects and platform wrappers behind the progression, link, party, chat and
 * sharing features. The engine objects hang under one root that is kept across scenes, while the
 * platform side lives in a function-local static. The order matters: the catalogue is loaded
 * before the backend is given its items, and the link wrapper is opened before the component that
 * uses it is created.
 */
#include "client/meta/meta_services.h"

#include "client/backend/backend_singleton.h"
#include "client/backend/chat.h"
#include "client/backend/party_invites.h"
#include "client/flow/lobby/lobby.h"
#include "client/foundation/main_thread_task_queue.h"
#include "client/meta/progression/meta_content.h"
#include "client/meta/social/deep_link_singleton.h"
#include "client/meta/social/referral_screens.h"
#include "client/meta/social/share_sheet_screen.h"
#include "platform/engine/platform/logger.h"
#include "platform/sdk/clipboard.h"
#include "platform/sdk/clock.h"
#include "platform/sdk/deep_link_sdk.h"
#include "platform/sdk/share_sheet.h"

#include <memory>

namespace client {

namespace {

/// The platform side of links and sharing, alive for the rest of the run once installed.
struct MetaPlatform {
    sdk::SystemClock clock;
    sdk::SdlClipboard clipboard;
    // Built from the clipboard, so it must stay declared after it: members are constructed in
    // declaration order.
    sdk::ShareSheet sheet{clipboard};
    // Declared last so that it is destroyed before the clock it was given. Null when opening the
    // links failed.
    std::unique_ptr<sdk::DeepLinkSdk> links;
};

} // namespace

void InstallMetaServices(engine::World& world, const std::filesystem::path& bakedContent,
                         const std::filesystem::path& profileFolder, std::span<const std::string> launchArguments) {
    engine::Object& root = world.CreateObject("Meta services");
    world.KeepAcrossScenes(root);
    engine::Object& holder = world.CreateObject("Progression", &root);
    // Kept inactive until catalogueFile is set, so that activation finds the path already in
    // place.
    holder.SetActive(false);
    holder.AddComponent<MetaContent>().catalogueFile = (bakedContent / "catalogue.json").string();
    holder.SetActive(true);
    // Grants that the backend reports name their items and the heroes they unlock by the catalogue's guids.
    if (BackendSingleton* backend = BackendSingleton::Instance(); backend && MetaContent::Catalogue())
        backend->surroundings.catalogue = MetaContent::Catalogue()->items;

    // Static because raw pointers to its members are handed out below and must outlive this call.
    static MetaPlatform platform;
    try {
        platform.links =
            std::make_unique<sdk::DeepLinkSdk>(profileFolder, platform.clock, MainThreadTaskQueue::Executor());
        platform.links->OpenSession(launchArguments);
        if (const auto& error = platform.links->DeepLinkError())
            engine::Logger::Warn("The link the game was opened with was refused: " + *error);
    } catch (...) {
        // A refused link only logs a warning and keeps the wrapper; an exception drops it, so
        // SetPlatform receives null and the remaining services are still installed.
        engine::Logger::Exception("Links are off for this run", std::current_exception());
        platform.links.reset();
    }
    DeepLinkSingleton::SetPlatform(platform.links.get());
    world.CreateObject("Deep links", &root).AddComponent<DeepLinkSingleton>();
    world.CreateObject("Party invitations", &root).AddComponent<PartyInviteSingleton>();
    world.CreateObject("Chat room", &root).AddComponent<Chat::RoomHandleSingleton>();
    UI::AddFriendScreen::SetShareSheet(&platform.sheet);
    // The lobby gets a callback, not a value, so the reward and the backend are looked up at each
    // call; without either the answer is false.
    UI::Lobby::SetReferralRewardCollected([] {
        const ReferralReward* reward = UI::AddFriendScreen::Reward();
        return reward && BackendSingleton::Instance() && reward->IsCollected();
    });
    UI::ShareSheetScreen::SetSheet(&platform.sheet);
}

} // namespace client
