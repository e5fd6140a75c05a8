/*
 * Brings the client from launch, or from a return to the menus, to the point where the menu may
 * open. Showing the screen builds a fresh set of stages; each frame then advances all of them,
 * failed or not, and derives the message, store button and progress bar from their current
 * results. Stages do not call each other but watch shared singletons, so the order of real work
 * follows from what is ready: the login waits for the remote configuration, and the access,
 * version and realtime stages wait for the backend. Results are recounted each frame, and only a
 * frame in which all of them are successes leads to the finish. Analytics records live in the
 * screen, and the stages write to them by reference.
 */
#include "client/flow/loading/loading.h"

#include "client/assets/asset_db.h"
#include "client/backend/backend_singleton.h"
#include "client/backend/game_region.h"
#include "client/backend/realtime_client.h"
#include "client/backend/remote_config_store.h"
#include "client/flow/menu/menu_ui_animator.h"
#include "client/flow/rooms/realtime_reconnector.h"
#include "client/flow/rooms/room_catalogue.h"
#include "client/foundation/build_identity.h"
#include "client/foundation/player_events.h"
#include "client/foundation/task_extensions.h"
#include "platform/engine/platform/address_opener.h"
#include "platform/engine/platform/logger.h"
#include "platform/kit/log.h"
#include "platform/online/backoff.h"

#include <algorithm>
#include <array>

namespace client::UI {

namespace {

// Line colours: grey while waiting for something else, yellow while under way, green once passed.
// Red marks trouble, and in the region stage also a poll that has not yet given a region.
const glm::vec4 Grey{0.62f, 0.62f, 0.68f, 1};
const glm::vec4 Yellow{1.0f, 0.84f, 0.3f, 1};
const glm::vec4 Green{0.45f, 0.9f, 0.5f, 1};
const glm::vec4 Red{1.0f, 0.42f, 0.42f, 1};

const std::string ConnectError = "Error connecting to game servers";

// Without an event hub the event is dropped, not queued.
void Track(const std::string& name) {
    if (PlayerEvents* hub = PlayerEvents::Instance()) hub->TrackPlayerEvent(name);
}

// The backend object can exist before this turns true; the login stage works in exactly that gap.
bool BackendReady() {
    return BackendSingleton::InstanceInitialized();
}

} // namespace

// Only a change between success and failure sends an event; a new error text while still failing
// sends none. The stored time moves with each report all the same. With a start at 10 s and
// successes reported at 16 s and 22 s, one event goes out, at 16 s with 0.1 minutes since the
// start, and the elapsed time afterwards reads 12 s.
void Loading::LoadingStage::Update(const LoadingStageResult& result, double now) {
    if (!resultState || resultState->isSuccess != result.succeeded) {
        if (PlayerEvents* hub = PlayerEvents::Instance()) {
            PlayerEventProperties properties;
            properties.AddProperty("Success", result.succeeded);
            if (!result.succeeded) properties.AddProperty("Message", result.error.value_or(""));
            // Reads the previous report's time, so it must come before resultState is overwritten
            // below. The first report has no predecessor and leaves the property out.
            if (resultState) properties.AddProperty("MinutesSinceLastResult", (now - resultState->startTime) / 60.0);
            properties.AddProperty("MinutesSinceStart", (now - startTime) / 60.0);
            hub->TrackPlayerEvent("loading_stage_" + stageName + "_result", properties);
        }
    }
    resultState = ResultState{now, result.succeeded};
}

// Seconds from the stage's start to its latest report, or null while nothing has been reported.
std::optional<double> Loading::LoadingStage::ElapsedBeforeCurrentResult() const {
    if (!resultState) return std::nullopt;
    return resultState->startTime - startTime;
}

/// One start-up stage: advanced once a frame until it ends; its current result is the last it gave.
class Loading::Stage {
public:
    /// `record` is the member of the screen's analytics record that this stage fills.
    Stage(Loading& screen, std::string analyticsName, std::optional<LoadingStage>& record,
          engine::Handle<engine::Text> line)
        : screen_(screen), name_(std::move(analyticsName)), line_(std::move(line)), tracking_(record) {}
    virtual ~Stage() = default;

    // Ending is final for this object: a stage that finds the screen hidden never runs again, even
    // if the screen returns, because a new pass builds new stages. Until then each run replaces
    // the current result, also with null, so a stage that had passed can stop counting as passed.
    void Advance() {
        if (ended_) return;
        if (!screen_.IsScreenInstanceVisible()) {
            ended_ = true;
            return;
        }
        current_ = Run(screen_.GetWorld().Clock().deltaTime);
    }
    const std::optional<LoadingStageResult>& Current() const { return current_; }
    const std::optional<LoadingStage>& Record() const { return tracking_; }
    const std::string& Name() const { return name_; }

protected:
    // One frame of work, which must not block on the network. Null means undecided: the stage then
    // neither counts as passed nor supplies a message.
    virtual std::optional<LoadingStageResult> Run(float deltaSeconds) = 0;

    void Colour(const glm::vec4& colour) {
        if (engine::Text* text = line_.Get()) text->colour = colour;
    }
    // Unscaled time is used for both the start and the reports, so the differences sent to
    // analytics stay in real seconds whatever the game's time scale.
    double Now() const { return screen_.GetWorld().Clock().unscaledTime; }
    // Does nothing once the record exists, so stages may call it every frame and the start event
    // still goes out once per pass.
    void StartTracking() {
        if (tracking_) return;
        Track("loading_stage_" + name_ + "_start");
        tracking_ = LoadingStage{name_, Now(), std::nullopt};
    }
    bool Tracking() const { return tracking_.has_value(); }
    /// False, the line grey, until the backend is up; then the stage's record starts, the line yellow as it does.
    bool AwaitBackend() {
        if (!BackendReady()) {
            Colour(Grey);
            return false;
        }
        if (!Tracking()) Colour(Yellow);
        StartTracking();
        return true;
    }
    // Starts the record if the stage has not done so, because a report needs a start time; in that
    // case the elapsed time is zero.
    LoadingStageResult Report(LoadingStageResult result) {
        StartTracking();
        if (tracking_) tracking_->Update(result, Now());
        return result;
    }
    void End() { ended_ = true; }
    float Retry() const { return screen_.retryInterval; }
    /// The wait after a failed retry: the screen's interval at first, longer with each failure in a row, up to a
    /// few seconds.
    float RetryAfterFailure() {
        // Rebuilt when the screen's interval has changed, which also forgets the failures so far.
        // The maximum keeps the upper limit from falling below the lower one: an interval of 2
        // gives limits of 2 and 5 seconds, an interval of 8 gives 8 and 8.
        if (!backoff_ || backoff_->Bounds().first != Retry())
            backoff_.emplace(online::Backoff::Limits{Retry(), std::max(5.0, static_cast<double>(Retry()))});
        return static_cast<float>(backoff_->Failed());
    }
    // Before the first failure there is no backoff object, and so nothing to reset.
    void RetrySucceeded() {
        if (backoff_) backoff_->Succeeded();
    }

    Loading& screen_;

private:
    std::string name_;
    engine::Handle<engine::Text> line_;
    // Refers to a member of the screen's analytics, not a copy. A new pass assigns that struct in
    // place, so its address holds for as long as the screen does.
    std::optional<LoadingStage>& tracking_;
    std::optional<LoadingStageResult> current_;
    bool ended_ = false;
    std::optional<online::Backoff> backoff_;
};

namespace {

// Passes at once when a region is saved, and then measures the alternatives for analytics only.
// Without one it polls for the nearest region, saves it and passes.
class RegionSelection final : public Loading::Stage {
public:
    using Stage::Stage;

protected:
    std::optional<Loading::LoadingStageResult> Run(float) override {
        if (!started_) {
            started_ = true;
            // Read once per pass; a preference saved later does not alter the course this stage
            // has taken.
            saved_ = GameRegion::LoadFromPreferences();
            if (!saved_) Colour(Yellow);
        }
        // Waits for the event hub, which the selection below uses without a null check.
        if (!PlayerEvents::Instance()) return std::nullopt;
        if (saved_) {
            // The analytics record doubles as the "once" flag: the measurement starts in the first
            // frame that finds a hub and is not repeated in later frames.
            if (!Tracking()) {
                StartTracking();
                TaskExtensions::RaiseAnyExceptions(GatherSavedRegionAnalytics(*saved_));
            }
            Colour(Green);
            return Report(Loading::LoadingStageResult::Success());
        }
        if (!Tracking()) {
            StartTracking();
            poll_ = GameRegion::PollNearest();
            polling_ = true;
        }
        if (polling_ && poll_.Done() && !taken_) {
            // A failed poll is replaced in the same frame with no wait and no limit on tries; the
            // stage stays undecided meanwhile.
            if (poll_.Failed()) {
                poll_ = GameRegion::PollNearest();
            } else {
                // Guards the save and the event, which would otherwise repeat every frame, since
                // the finished task stays done.
                taken_ = true;
                const auto nearest = poll_.Result();
                engine::Logger::Info(kit::Format("Selecting region {0}", GameRegion::TagName(nearest.region)));
                GameRegion::SaveToPreferences(nearest.region);
                PlayerEventProperties properties;
                properties.AddProperty("nearestRegion", std::string(GameRegion::TagName(nearest.region)));
                properties.AddProperty("ping", static_cast<float>(nearest.ping));
                PlayerEvents::Instance()->TrackPlayerEvent("selected_region", properties);
            }
        }
        // Still polling: the line is red, but no error is returned, so the screen shows no message
        // for it.
        if (!taken_) {
            Colour(Red);
            return std::nullopt;
        }
        Colour(Green);
        return Report(Loading::LoadingStageResult::Success());
    }

private:
    // Static and given the region by value, so it touches nothing of the stage and can finish
    // after the stage is gone. A saved region that is also the nearest sends one event. If the
    // saved one answers in 120 ms and another in 40 ms, "better_region_found" follows with both
    // figures.
    static engine::Task<> GatherSavedRegionAnalytics(GameRegion::Tag saved) {
        auto ping = GameRegion::PingWithRetry(saved);
        auto poll = GameRegion::PollNearest();
        const std::int64_t savedPing = co_await ping;
        const auto nearest = co_await poll;
        const std::string nearestName(GameRegion::TagName(nearest.region));
        engine::Logger::Info(kit::Format("Nearest region is {0}", nearestName));
        // Fetched after the waits, because the hub may have gone while they ran.
        PlayerEvents* hub = PlayerEvents::Instance();
        if (!hub) co_return;
        PlayerEventProperties properties;
        properties.AddProperty("nearestRegion", nearestName);
        properties.AddProperty("ping", static_cast<float>(nearest.ping));
        hub->TrackPlayerEvent("nearest_region_ping", properties);
        engine::Logger::Info(kit::Format("Saved region is {0}", GameRegion::TagName(saved)));
        if (saved == nearest.region) co_return;
        PlayerEventProperties better;
        better.AddProperty("savedRegion", std::string(GameRegion::TagName(saved)));
        better.AddProperty("pingToSavedRegion", static_cast<float>(savedPing));
        better.AddProperty("nearestRegion", nearestName);
        better.AddProperty("pingToNearestRegion", static_cast<float>(nearest.ping));
        hub->TrackPlayerEvent("better_region_found", better);
    }

    bool started_ = false;
    std::optional<GameRegion::Tag> saved_;
    engine::Task<GameRegion::NearestRegion> poll_;
    bool polling_ = false;
    bool taken_ = false;
};

// Logs in once the remote configuration is there and repeats at the fixed interval until the
// backend is ready.
class ConnectToBackend final : public Loading::Stage {
public:
    using Stage::Stage;

protected:
    std::optional<Loading::LoadingStageResult> Run(float deltaSeconds) override {
        if (first_) {
            first_ = false;
            Colour(Grey);
        }
        if (BackendReady()) {
            StartTracking();
            // This is for a backend that was already up when the pass began: its player data is
            // refreshed once. When this stage has started a login itself, the flag is already set
            // and the refresh is skipped. The stage passes without waiting for the refresh.
            if (!refreshed_) {
                TaskExtensions::RaiseAnyExceptions(BackendSingleton::Instance()->RefreshReadOnlyPlayerData());
                refreshed_ = true;
            }
            Colour(Green);
            return Report(Loading::LoadingStageResult::Success());
        }
        BackendSingleton* backend = BackendSingleton::Instance();
        if (!backend) return std::nullopt;
        // The timer starts at zero and keeps falling while the configuration is missing, so the
        // first login goes out in the first frame that has one.
        timer_ -= deltaSeconds;
        if (timer_ <= 0 && RemoteConfigStore::InstanceInitialized()) {
            StartTracking();
            Colour(Yellow);
            TaskExtensions::RaiseAnyExceptions(backend->TryToLoginAndLoad());
            refreshed_ = true;
            timer_ = Retry();
        }
        // The error is looked at every frame, not just after an attempt, so the message stays up
        // between retries.
        const auto error = backend->GetLoginError();
        if (!error) return std::nullopt;
        // Analytics get the login error cut to 800 characters, while the player gets the general
        // sentence returned below. An error of 2000 characters is sent as its first 800; a shorter
        // one goes whole.
        Report(Loading::LoadingStageResult::Error("Failed to login to backend: " + error->substr(0, 800)));
        Colour(Red);
        return Loading::LoadingStageResult::Error("Having trouble connecting to game servers..");
    }

private:
    bool first_ = true;
    float timer_ = 0;
    bool refreshed_ = false;
};

// Passes as soon as the store is initialised, whoever filled it; until then it asks for refreshes
// at growing intervals.
class ConnectToRemoteConfig final : public Loading::Stage {
public:
    using Stage::Stage;

protected:
    std::optional<Loading::LoadingStageResult> Run(float deltaSeconds) override {
        if (first_) {
            first_ = false;
            StartTracking();
            Colour(Yellow);
            // Unlike the login, the first refresh waits a full interval, so a configuration that
            // arrives by then costs no request from here.
            timer_ = Retry();
        }
        if (RemoteConfigStore::InstanceInitialized()) {
            Colour(Green);
            return Report(Loading::LoadingStageResult::Success());
        }
        RemoteConfigStore* store = RemoteConfigStore::Instance();
        if (!store) return std::nullopt;
        timer_ -= deltaSeconds;
        if (timer_ <= 0) {
            TaskExtensions::RaiseAnyExceptions(store->Refresh(false));
            // Counted as a failure without looking at the refresh just started: this line is
            // reached only while the store is still uninitialised, and a success ends the stage's
            // waiting above.
            timer_ = RetryAfterFailure();
        }
        // No error recorded yet means the load is merely pending, so no message is shown.
        if (!store->LastError()) return std::nullopt;
        Colour(Red);
        return Report(Loading::LoadingStageResult::Error(ConnectError));
    }

private:
    bool first_ = true;
    float timer_ = 0;
};

// Tests access afresh every frame, but refreshes the backend only when the growing wait has run
// out.
class CheckAuth final : public Loading::Stage {
public:
    using Stage::Stage;

protected:
    std::optional<Loading::LoadingStageResult> Run(float deltaSeconds) override {
        if (!AwaitBackend()) return std::nullopt;
        if (AuthCheck::Passes()) {
            Colour(Green);
            return Report(Loading::LoadingStageResult::Success());
        }
        // Starts at zero, so the first refusal triggers a refresh in the same frame.
        timer_ -= deltaSeconds;
        if (timer_ <= 0) {
            TaskExtensions::RaiseAnyExceptions(BackendSingleton::Instance()->Refresh());
            timer_ = RetryAfterFailure();
        }
        Colour(Red);
        return Report(Loading::LoadingStageResult::Error(ConnectError));
    }

private:
    float timer_ = 0;
};

// Asks the backend whether this build may play and keeps the answer for later frames. The kept
// error is also what makes the screen show the store button.
class CheckVersion final : public Loading::Stage {
public:
    using Stage::Stage;

protected:
    std::optional<Loading::LoadingStageResult> Run(float deltaSeconds) override {
        if (!AwaitBackend()) return std::nullopt;
        timer_ -= deltaSeconds;
        // The first question goes out at once. Later ones need both an expired timer and no kept
        // success, so a build that has been accepted is not asked about again in this pass.
        if (!asked_ || (timer_ <= 0 && (!kept_ || kept_->IsError()))) {
            task_ = BackendSingleton::Instance()->CheckClientVersion(BuildId::GetBuildId());
            TaskExtensions::RaiseAnyExceptions(task_);
            asked_ = true;
            waiting_ = false;
            timer_ = Retry();
        }
        // An admin view passes whatever the answer is, even while the question is still open.
        if (BackendSingleton::Instance()->GetPlayerData().viewAsAdmin) {
            Colour(Green);
            kept_ = Loading::LoadingStageResult::Success();
        } else if (task_.Done() && !task_.Failed()) {
            // Without the live link the question got no answer, which is no refusal: ask again later.
            if (!task_.Result() && !BackendSingleton::Instance()->WebsocketIsConnected()) {
                // Dropping the kept result also takes an earlier update message off the screen,
                // since the refusal is no longer certain.
                kept_.reset();
                // The wait is set only in the first unanswered frame. Setting it every frame would
                // keep pushing the timer up, and the next question would never be asked.
                if (!waiting_) timer_ = RetryAfterFailure();
                waiting_ = true;
                return std::nullopt;
            }
            waiting_ = false;
            RetrySucceeded();
            if (task_.Result()) {
                Colour(Green);
                kept_ = Loading::LoadingStageResult::Success();
            } else {
                kept_ = Loading::LoadingStageResult::Error("New update! Please update your app to continue");
            }
        }
        // While a question is pending or has failed, the result of the previous one still stands,
        // so the message does not flicker between retries.
        if (kept_) Report(*kept_);
        return kept_;
    }

private:
    float timer_ = 0;
    bool asked_ = false;
    bool waiting_ = false; ///< The last question went unanswered and its wait runs.
    engine::Task<bool> task_;
    std::optional<Loading::LoadingStageResult> kept_;
};

// Requires a connection that is outside any room. This stage opens none itself: it watches the
// state, drops a connection that does not get there and leaves a room still joined.
class ConnectToRealtime final : public Loading::Stage {
public:
    using Stage::Stage;

protected:
    std::optional<Loading::LoadingStageResult> Run(float deltaSeconds) override {
        if (first_) {
            first_ = false;
            Colour(Grey);
            timer_ = Retry();
        }
        // In the frame after a disconnect the waiting part is skipped, and the new state is judged
        // straight away.
        if (!afterRetry_) {
            if (!AwaitBackend()) return std::nullopt;
            timer_ -= deltaSeconds;
            // An attempt under way is left to its own time-out: on a slow network a connection takes longer than
            // the interval, and cutting it would start over an attempt that never ends.
            if (timer_ <= 0 && RealtimeClient::State() == RealtimeService::State::Connecting) timer_ = Retry();
            // A stage holding a success does not disconnect, so a working connection is not cut by
            // its own timer.
            if (timer_ <= 0 && (!kept_ || kept_->IsError())) {
                if (RealtimeService* service = RealtimeClient::Current()) service->Disconnect();
                timer_ = Retry();
                Track("realtime_loading_retry");
                afterRetry_ = true;
                // Never cleared during the pass. Before the first retry a missing connection is
                // just pending; afterwards it is reported as an error.
                retried_ = true;
                return std::nullopt;
            }
        }
        afterRetry_ = false;
        RealtimeReconnector* keeper = RealtimeReconnector::Instance();
        const RealtimeService::State state = RealtimeClient::State();
        // Refused authentication is reported without waiting for a retry. The state is tested too
        // because an old error may remain after a connection has succeeded.
        if (keeper && keeper->lastError == RealtimeReconnector::Error::AuthenticationFailed &&
            state != RealtimeService::State::Connected) {
            Colour(Red);
            kept_ = Loading::LoadingStageResult::Error(ConnectError);
        } else if (state != RealtimeService::State::Connected) {
            // Being in a room does not count as ready. The stage asks to leave and stays undecided
            // until a later frame finds the plain connected state.
            if (state == RealtimeService::State::Joined) {
                RealtimeClient::Current()->LeaveRoom();
                Track("left_realtime_room_to_load_menu");
            }
            // A service that still refuses after a retry is down: the player is told, and the stage goes on.
            if (state != RealtimeService::State::Joined && retried_) {
                Colour(Red);
                // Returned without being kept, so this error does not replace what kept_ holds,
                // and the timer goes on driving further retries.
                return Report(Loading::LoadingStageResult::Error("Having trouble connecting to game servers.."));
            }
            Colour(Yellow);
            return std::nullopt;
        } else {
            Colour(Green);
            kept_ = Loading::LoadingStageResult::Success();
        }
        return Report(*kept_);
    }

private:
    bool first_ = true;
    bool afterRetry_ = false;
    bool retried_ = false;
    float timer_ = 0;
    std::optional<Loading::LoadingStageResult> kept_;
};

// Spreads its work over three advances, counted from the start of the pass.
class LoadAssets final : public Loading::Stage {
public:
    using Stage::Stage;

protected:
    std::optional<Loading::LoadingStageResult> Run(float) override {
        ++advances_;
        // The first frame only colours the line, which lets the yellow appear before the loading
        // work of the next frame.
        if (advances_ == 1) {
            Colour(Yellow);
            return std::nullopt;
        }
        if (advances_ == 2) {
            StartTracking();
            AssetDB::Init(false);
            RoomCatalogue::EnsureLoaded();
            Colour(Green);
            return Report(Loading::LoadingStageResult::Success());
        }
        // Advance still stores the success returned here after the stage has ended, so it goes on
        // counting towards the total without running again.
        End();
        return Loading::LoadingStageResult::Success();
    }

private:
    int advances_ = 0;
};

} // namespace

Loading::Loading() = default;
Loading::~Loading() = default;

// The click is tracked even when nothing can be opened. The page needs a store, its data, a link
// in that data and an address opener; if one is missing, the call quietly ends.
void Loading::OpenAndroidStorePage() {
    Track("open_update_android");
    RemoteConfigStore* store = RemoteConfigStore::Instance();
    const auto data = store ? store->GetData() : nullptr;
    if (!data) return;
    const std::optional<std::string>& link = data->androidStoreLink;
    if (!link) return;
    if (const auto& opener = GetWorld().Env().addressOpener) opener->Open(*link);
}

void Loading::OnShowScreen(bool first) {
    static_cast<void>(first);
    engine::Logger::Info("Current version is " + BuildId::GetBuildId());
    if (PlayerEvents* hub = PlayerEvents::Instance()) hub->loadingSession.StartSession(true);
    // With the backend up, the player is marked as no longer in a game. On a first start there is
    // no session to tell, so the call is skipped.
    if (BackendReady()) TaskExtensions::RaiseAnyExceptions(BackendSingleton::Instance()->SetInGameStatus(false));
    StartPass();
}

void Loading::OnHideScreen(bool first) {
    static_cast<void>(first);
    // Each stage notices at its next advance; the pass keeps the results they left.
}

// Push order matters twice: the earliest failing stage supplies the message, and Finish pairs
// stages with analytics records by index. A new stage therefore has to take the same place here,
// in Analytics::Stages and in StageCount.
void Loading::StartPass() {
    // Destroys the old stages before their records are emptied, since each holds a reference to
    // one of them.
    stages_.clear();
    analytics = Analytics::Uninitialized();
    Analytics& a = analytics;
    stages_.push_back(std::make_unique<RegionSelection>(*this, "regionSelection", a.regionSelection, regionText));
    stages_.push_back(std::make_unique<ConnectToBackend>(*this, "backend", a.connectToBackend, backendText));
    stages_.push_back(
        std::make_unique<ConnectToRemoteConfig>(*this, "remoteconfig", a.connectToRemoteConfig, remoteConfigText));
    stages_.push_back(std::make_unique<CheckAuth>(*this, "authcheck", a.checkAuth, authText));
    stages_.push_back(std::make_unique<CheckVersion>(*this, "versioncheck", a.checkVersion, versionText));
    // A borrowed pointer into stages_, valid until the next pass clears the list and sets it
    // again.
    versionStage_ = stages_.back().get();
    stages_.push_back(std::make_unique<ConnectToRealtime>(*this, "realtime", a.connectToRealtime, realtimeText));
    stages_.push_back(std::make_unique<LoadAssets>(*this, "loadAssets", a.loadAssets, assetsText));
    completed_ = 0;
    running_ = true;
    finished_ = false;
}

void Loading::Update() {
    // Production builds leave the object with the stage lines as the scene has it.
    if (!BuildInfo::IsProdBuild())
        if (engine::Object* lines = stageText.Get()) lines->SetActive(true);
    if (running_) Step();
}

void Loading::Step() {
    // Looks at the count of the previous frame, so the full progress bar gets a frame on screen
    // before the menu moves on.
    if (completed_ == StageCount) {
        Finish();
        return;
    }
    // All stages run before any result is read, so message, button and count describe the same
    // frame.
    for (auto& stage : stages_) stage->Advance();

    std::string message;
    // The first error in stage order wins: if access and realtime both fail, the access message
    // shows. With no error the text becomes empty, which clears an old message.
    for (const auto& stage : stages_)
        if (const auto& result = stage->Current(); result && result->IsError()) {
            message = result->error.value_or("");
            break;
        }
    if (engine::Text* text = mainMessage.Get()) text->text = message;
    if (engine::Object* store = storeButton.Get()) {
        const auto& version = versionStage_->Current();
        // Offered only for a version error with the backend up; other failures do not bring up the
        // button.
        store->SetActive(BackendReady() && version && version->IsError());
    }
    // Counted from zero because a stage can lose its success, so the bar may also move back. Five
    // passed stages give a value of 5 out of 7.
    completed_ = 0;
    for (const auto& stage : stages_)
        if (const auto& result = stage->Current(); result && result->IsSuccess()) ++completed_;
    if (engine::ProgressBar* bar = loadingProgress.Get()) {
        bar->maxValue = StageCount;
        bar->value = static_cast<float>(completed_);
    }
}

// Stops the stepping first, so the session is closed and the menu released once per pass.
void Loading::Finish() {
    running_ = false;
    finished_ = true;
    if (PlayerEvents* hub = PlayerEvents::Instance()) {
        std::vector<std::pair<std::string, std::chrono::duration<double>>> durations;
        const auto records = analytics.Stages();
        // Pairs name and record by position, bounded by the shorter list. A stage without a record
        // or report is listed with a duration of zero.
        for (std::size_t i = 0; i < stages_.size() && i < records.size(); ++i) {
            const auto& tracking = *records[i];
            const auto elapsed = tracking ? tracking->ElapsedBeforeCurrentResult() : std::nullopt;
            durations.emplace_back(stages_[i]->Name(), std::chrono::duration<double>(elapsed.value_or(0)));
        }
        hub->loadingSession.EndSession(durations);
    }
    // Comes last because it releases the menu; the session with its durations is closed by then.
    if (MenuUIAnimator* menu = MenuUIAnimator::Instance()) menu->SetLoaded(true);
}

} // namespace client::UI

namespace client {

// The flag is cleared and the parameters updated before the base class runs its own entry, so a
// "loaded" left from an earlier pass is gone by then. On a first start the backend is not up and
// this step is skipped.
void LoadingBehavior::OnStateEnter(engine::Animator& animator, const engine::StateInfo& state, int layer) {
    if (BackendSingleton::InstanceInitialized())
        if (MenuUIAnimator* menu = MenuUIAnimator::Instance()) {
            menu->SetLoaded(false);
            menu->UpdateParameters();
        }
    MenuScreenBehavior::OnStateEnter(animator, state, layer);
}

} // namespace client
