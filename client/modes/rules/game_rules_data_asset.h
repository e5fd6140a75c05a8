#pragma once

#include "client/assets/asset_base.h"
#include "client/backend/progression.h"
#include "client/foundation/task_extensions.h"
#include "client/match/mode_host.h"
#include "client/match/mode_presentation.h"
#include "client/modes/rules/match_rewards.h"
#include "platform/engine/scene/component.h"
#include "platform/engine/tasks/awaitables.h"
#include "platform/engine/tasks/task.h"
#include "platform/kit/events/handler_list.h"
#include "sim/state/entities.h"

#include <boost/describe.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace kit {
class Asset;
}

/// The client side of a game mode: one container per mode asset, loaded once per run with the client's asset
/// data and serving every match of the run. It carries what only the local client needs: display texts, the
/// HUD objects spawned at match start, player colours, the camera focus when the local hero is dead, leaving
/// early, and the end-of-match sequence (rewards, backend report, celebration, camera sweep, fireworks,
/// teardown).
namespace client {

/// A list of colours, handed out in order.
struct ColorPalette {
    std::vector<glm::vec4> colors;
};

/// The camera sweep of the end of a match or a round.
struct CameraZoom {
    float zoomTimeInSeconds = 1; ///< Also the wait before the fireworks.
    float finalFovInDegrees = 90;
    float heightIncreaseOverDistance = 1.5f;
    float heightOffset = 3;
    float minimumDistanceFromPlayer = 6;
};

/// Seconds as the end sequences wait them: whole milliseconds, truncated (negative and non-finite waits are 0).
[[nodiscard]] std::int64_t WaitMilliseconds(float seconds);
/// The wait of an end sequence: `seconds` of frame time, as `WaitMilliseconds` rounds them.
[[nodiscard]] engine::Delay EndWait(float seconds);

class GameRulesDataAsset : public AssetBase, public ModePresentation {
public:
    /// A scene component with no members, nested in every mode container: it marks the objects a mode spawned
    /// into the match scene (its HUD and scene objects), so that they can be told from the scene's own.
    class EmptyComponent final : public engine::Component {
    public:
        BOOST_DESCRIBE_CLASS(EmptyComponent, (), (), (), ())
    };

    explicit GameRulesDataAsset(std::shared_ptr<kit::Asset> settings) : AssetBase(std::move(settings)) {}
    ~GameRulesDataAsset() override = default;
    GameRulesDataAsset(const GameRulesDataAsset&) = delete;
    GameRulesDataAsset& operator=(const GameRulesDataAsset&) = delete;

    std::string friendlyName;       ///< The pregame title; an empty one becomes the mode asset's name.
    std::string loadingScreenImage; ///< Authored; nothing reads it.
    bool gameEnded = false;         ///< The teardown lock.
    std::string menuDescription;
    std::string demoVideo; ///< Authored; nothing reads it.
    std::optional<RanksAndTiers> tiers;
    mutable bool hasCalledPlayerColor = false;
    bool hasCalledHeadline = false;
    bool hasCalledWinDescription = false;
    bool hasCalledShortWinDescription = false;

    /// Before the container is saved: an empty display name becomes the mode asset's name.
    virtual void OnBeforeSerialize();
    virtual void OnAfterDeserialize() {}
    [[nodiscard]] std::string FriendlyName() const override { return friendlyName; }
    [[nodiscard]] std::string MenuDescription() const override { return menuDescription; }
    /// Once per match, when the rules of the current frame are initialised: clears the lock, spawns the HUD,
    /// reports dropped players, and leaves at once when the local player has no mind.
    void Init() override;
    /// The match's game manager is going: handlers added by `Init` are removed.
    void OnDestroy() override;
    /// Takes the teardown lock and, when taken, tears the match down as not completed.
    void LeaveGameEarly() override;
    [[nodiscard]] glm::vec3 CalculatePanStart() const override { return {}; }
    [[nodiscard]] glm::vec3 GetSpawnPosition() const override { return {}; }
    void SpawnObjects() override {}
    /// Seconds until play starts, read from the current frame.
    [[nodiscard]] virtual float GetTimeUntilGameStart() const = 0;
    [[nodiscard]] virtual std::int32_t MinBots() const { return 0; }
    /// The mind the camera follows: the living local hero, the local mind while its respawn is pending, else
    /// the first living friendly hero's mind, else none.
    [[nodiscard]] sim::EntityRefMind PickFocus() const override;
    [[nodiscard]] glm::vec4 PlayerColor(sim::EntityRefMind mind) const override;
    [[nodiscard]] virtual std::string Headline();
    [[nodiscard]] virtual std::string WinDescription();
    [[nodiscard]] virtual std::string ShortWinDescription();

    /// False, with the log line "Game is already ending.", when the lock is already taken.
    bool AcquireGameTeardownLock();
    void ClearGameTeardownLock() { gameEnded = false; }
    [[nodiscard]] bool HasGameEnded() const { return gameEnded; }
    /// Reports the players whose join data never arrived, when there are any.
    void SendDroppedPlayerAnalytics() const;
    [[nodiscard]] std::int32_t GetDroppedPlayerCount() const;
    /// Reports the total to the backend; the reply fills the rank record and the ranked analytics. The rank
    /// record is emptied at once, so that a late or failed reply never shows an earlier match's result.
    engine::Task<> GiveBackendRewards(DetailedRewards rewards);

    /// Every living hero with a view jumps (or stops).
    void MakeEmJump(bool jumping) const;
    void MakeEmIdleBob(bool idleBob) const;
    /// Fireworks at every living hero with a view.
    void SpawnFireworks() const;

    FireworkSpawnerConfig fireworks;
    float gameEndWaitTime = 3;

    /// A new instance of a view template in the match scene, marked as this mode's; null without a host or for
    /// an unknown template.
    static engine::Object* Spawn(const std::string& templateName);

protected:
    /// The round-end shot: idle heroes and a sweep over the living ones until the next round starts.
    void OnRoundEnd();
    void OnRoundRestart();
    /// Sweeps the camera over the living heroes as `zoom` says; nothing without a host.
    static void SweepOverLivingHeroes(const CameraZoom& zoom);
    /// The sweep of the round-end shot; the round-based modes return theirs.
    [[nodiscard]] virtual const CameraZoom* RoundEndZoom() const { return nullptr; }
    /// Subscribes the round-end shot; kept until `OnDestroy`.
    void ListenForRoundEnds();
    /// Spawns the HUD now, unless an introduction is playing, which spawns it when it ends.
    void SpawnObjectsUnlessIntroduced();
    /// True once per match: the HUD is built by the first of the mode's start and the introduction's end.
    bool ClaimSpawn();
    /// The mode asset's name, for log lines.
    [[nodiscard]] std::string ClassName() const;
    /// Starts an end sequence owned by the run, not by the match: it outlives the teardown.
    template <class Start>
    static void RunDetached(const Start& start) {
        engine::TaskOwnerScope scope(RunOwner());
        TaskExtensions::DontWaitForCompletion(start());
    }
    static engine::TaskOwner* RunOwner();
    /// An identity of the running match, captured by an end sequence before its first wait.
    [[nodiscard]] static std::uint64_t CurrentMatch();
    /// The same match still runs, with its game manager: its celebration and teardown may go on.
    [[nodiscard]] static bool StillRunning(std::uint64_t match);

    std::vector<kit::Subscription> matchHandlers_;

private:
    kit::Subscription roundRestart_;
    std::uint64_t spawnedFor_ = 0;
};

/// The free-for-all colour rule: a mind gets the next palette entry when first coloured, kept for the run.
/// Indexes past the end of the palette wrap around; an empty palette gives white.
class FreeForAllColors {
public:
    [[nodiscard]] glm::vec4 ColorOf(sim::EntityRefMind mind, const ColorPalette& palette) const;
    mutable std::map<std::pair<std::int32_t, std::int32_t>, std::int32_t> colorIndices;
};

} // namespace client
