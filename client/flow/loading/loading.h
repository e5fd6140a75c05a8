#pragma once

#include "client/flow/menu/menu_screen_behavior.h"
#include "client/flow/menu/screen.h"
#include "platform/engine/widgets/progress_bar.h"
#include "platform/engine/widgets/text.h"

#include <boost/describe.hpp>

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace client::UI {

/// The first menu screen. While visible it drives seven start-up stages once per frame (region, backend login,
/// remote configuration, access, client version, realtime connection, client assets), shows a coloured line for
/// each, the first failing stage's message and a progress bar, and reports each stage to analytics. In the frame
/// after every stage passed together it sets the menu's "loaded". Stages retry by themselves; it never gives up.
class Loading : public Screen<Loading> {
public:
    static constexpr int StageCount = 7;

    engine::Handle<engine::Text> mainMessage;
    engine::Handle<engine::Object> storeButton;
    engine::Handle<engine::ProgressBar> loadingProgress;
    float retryInterval = 2; ///< Seconds between the retries of the stages that retry.
    engine::Handle<engine::Object> stageText;
    engine::Handle<engine::Text> regionText;
    engine::Handle<engine::Text> backendText;
    engine::Handle<engine::Text> remoteConfigText;
    engine::Handle<engine::Text> authText;
    engine::Handle<engine::Text> versionText;
    engine::Handle<engine::Text> realtimeText;
    engine::Handle<engine::Text> assetsText;
    BOOST_DESCRIBE_CLASS(Loading, (Screen<Loading>),
                         (mainMessage, storeButton, loadingProgress, retryInterval, stageText, regionText, backendText,
                          remoteConfigText, authText, versionText, realtimeText, assetsText, OpenAndroidStorePage),
                         (), ())

    struct LoadingStageResult {
        bool succeeded = false;
        std::optional<std::string> error;
        static LoadingStageResult Success() { return {true, std::nullopt}; }
        static LoadingStageResult Error(std::string text) { return {false, std::move(text)}; }
        bool IsSuccess() const { return succeeded; }
        bool IsError() const { return !succeeded; }
    };

    /// One stage's analytics record: start, and the latest report.
    struct LoadingStage {
        std::string stageName;
        double startTime = 0; ///< Real seconds of the frame clock.
        struct ResultState {
            double startTime = 0;
            bool isSuccess = false;
        };
        std::optional<ResultState> resultState;

        /// Records one report; sends "loading_stage_<name>_result" when the outcome changed.
        void Update(const LoadingStageResult& result, double now);
        std::optional<double> ElapsedBeforeCurrentResult() const;
    };

    /// The analytics records of one pass, one member per stage in stage order; a member is empty until its
    /// stage starts tracking.
    struct Analytics {
        std::optional<LoadingStage> regionSelection;
        std::optional<LoadingStage> connectToBackend;
        std::optional<LoadingStage> connectToRemoteConfig;
        std::optional<LoadingStage> checkAuth;
        std::optional<LoadingStage> checkVersion;
        std::optional<LoadingStage> connectToRealtime;
        std::optional<LoadingStage> loadAssets;

        /// A record with every member empty.
        static Analytics Uninitialized() { return {}; }
        /// The seven members in stage order.
        std::array<const std::optional<LoadingStage>*, 7> Stages() const {
            return {&regionSelection,   &connectToBackend, &connectToRemoteConfig, &checkAuth, &checkVersion,
                    &connectToRealtime, &loadAssets};
        }
    };

    /// The current pass's records.
    Analytics analytics;

    Loading();
    ~Loading() override;

    /// The store button: opens the update page from the remote configuration.
    void OpenAndroidStorePage();
    void OnShowScreen(bool first) override;
    void OnHideScreen(bool first) override;

    /// Stages passed in the latest frame, 0 to 7.
    int Completed() const { return completed_; }
    /// Whether the current pass has finished.
    bool Finished() const { return finished_; }

    class Stage;

protected:
    void Update() override;

private:
    void StartPass();
    void Step();
    void Finish();

    std::vector<std::unique_ptr<Stage>> stages_;
    Stage* versionStage_ = nullptr;
    int completed_ = 0;
    bool running_ = false;
    bool finished_ = false;
};

} // namespace client::UI

namespace client {

/// The loading state: with the backend ready it clears "loaded" before the screen opens, so that each return
/// through it loads the player's record again.
class LoadingBehavior : public MenuScreenBehavior<UI::Loading> {
public:
    void OnStateEnter(engine::Animator& animator, const engine::StateInfo& state, int layer) override;
};

} // namespace client

namespace client::UI {
/// Shown while a match loads.
class LoadingGame : public Screen<LoadingGame> {
public:
    BOOST_DESCRIBE_CLASS(LoadingGame, (Screen<LoadingGame>), (), (), ())
};
} // namespace client::UI

namespace client {
class LoadingGameBehavior : public MenuScreenBehavior<UI::LoadingGame> {};
} // namespace client
