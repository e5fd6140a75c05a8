#include "client/meta/progression/end_game_screen.h"

#include "client/backend/backend_singleton.h"
#include "client/flow/menu/menu_ui_animator.h"
#include "client/foundation/player_events.h"
#include "client/foundation/task_extensions.h"
#include "client/meta/progression/reveal_screens.h"
#include "platform/engine/data/instantiate.h"
#include "platform/engine/platform/logger.h"
#include "platform/engine/world.h"

#include <algorithm>

namespace client::UI {

namespace {

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

void SetText(const engine::Handle<engine::Text>& handle, std::string value) {
    if (engine::Text* widget = handle.Get()) {
        widget->markup = false;
        widget->text = std::move(value);
    }
}

void ShowStat(const engine::Handle<engine::Text>& handle, std::optional<std::string> value) {
    engine::Text* widget = handle.Get();
    if (!widget) return;
    engine::Object* holder = widget->GetObject().Parent();
    if (!holder) holder = &widget->GetObject();
    holder->SetActive(value.has_value());
    if (value) widget->text = *value;
}

void Track(const std::string& name, const PlayerEventProperties& properties) {
    if (PlayerEvents* hub = PlayerEvents::Instance()) hub->TrackPlayerEvent(name, properties);
}

} // namespace

void EndGameAddFriendButton::SetPress(std::function<void()> press) {
    press_ = std::move(press);
    if (engine::Button* widget = button.Get())
        clicked_ = widget->clicked.Subscribe([this] {
            if (press_) press_();
        });
}

void EndGameAddFriendButton::Show(std::shared_ptr<EndGamePlayerInfo> player, bool onlineGame) {
    playerInfo_ = std::move(player);
    friendUsername_ = Lower(playerInfo_->displayName);
    const bool self =
        BackendSingleton::InstanceInitialized() && friendUsername_ == BackendSingleton::Instance()->GetUsername();
    if (self || !onlineGame) {
        Hide();
        return;
    }
    std::optional<FriendState> state = playerInfo_->botFriendState;
    if (playerInfo_->isHuman)
        state = BackendSingleton::InstanceInitialized()
                    ? BackendSingleton::Instance()->FriendStateByUsername(friendUsername_)
                    : std::nullopt;
    if (state == FriendState::FriendRequestReceived)
        ShowReceived();
    else if (state == FriendState::FriendRequestSent)
        ShowSent();
    else if (state == FriendState::Friends)
        ShowFriends();
    else
        ShowAddable();
}

void EndGameAddFriendButton::Hide() {
    if (engine::Button* widget = button.Get()) {
        widget->GetObject().SetActive(false);
        widget->SetInteractable(false);
    }
    if (engine::Object* image = friendshipImage.Get()) image->SetActive(false);
}

void EndGameAddFriendButton::ShowSent() {
    if (engine::Button* widget = button.Get()) {
        widget->GetObject().SetActive(true);
        widget->SetInteractable(false);
    }
    if (engine::Text* label = text.Get()) label->text = "sent";
    if (engine::Object* image = friendshipImage.Get()) image->SetActive(false);
}

void EndGameAddFriendButton::ShowFriends() {
    if (engine::Button* widget = button.Get()) widget->GetObject().SetActive(false);
    if (engine::Object* image = friendshipImage.Get()) image->SetActive(true);
}

void EndGameAddFriendButton::ShowReceived() {
    if (engine::Button* widget = button.Get()) {
        widget->GetObject().SetActive(true);
        widget->SetInteractable(true);
    }
    if (engine::Text* label = text.Get()) label->text = "accept";
    if (engine::Object* image = friendshipImage.Get()) image->SetActive(false);
    SetPress([this] {
        TaskExtensions::RaiseAnyExceptions(
            AddFriendCallback("friend_request_accepted", "Unknown end game screen accept friend error"));
    });
}

void EndGameAddFriendButton::ShowAddable() {
    if (engine::Button* widget = button.Get()) {
        widget->GetObject().SetActive(true);
        widget->SetInteractable(true);
    }
    if (engine::Text* label = text.Get()) label->text = "add";
    if (engine::Object* image = friendshipImage.Get()) image->SetActive(false);
    if (playerInfo_ && !playerInfo_->isHuman) {
        SetPress([this] { AddBotFriendCallback(); });
        return;
    }
    SetPress([this] {
        TaskExtensions::RaiseAnyExceptions(
            AddFriendCallback("friend_request_sent", "Unknown end game screen add friend error"));
    });
}

engine::Task<> EndGameAddFriendButton::AddFriendCallback(std::string analyticsEventName,
                                                         std::string analyticsErrorMessage) {
    if (engine::Button* widget = button.Get()) widget->SetInteractable(false);
    BackendSingleton* backend = BackendSingleton::Instance();
    const bool added = backend && co_await backend->AddFriendByUsername(friendUsername_);
    PlayerEventProperties properties;
    properties.AddProperty("inputName", friendUsername_);
    properties.AddProperty("UISource", "EndGameAddFriend");
    if (added) {
        ShowFriends();
        Track(analyticsEventName, properties);
        co_return;
    }
    if (engine::Button* widget = button.Get()) widget->SetInteractable(true);
    properties.AddProperty("errorMessage", analyticsErrorMessage);
    Track("friend_request_fail", properties);
}

void EndGameAddFriendButton::AddBotFriendCallback() {
    ShowSent();
    if (playerInfo_) playerInfo_->botFriendState = FriendState::FriendRequestSent;
    PlayerEventProperties properties;
    properties.AddProperty("inputName", friendUsername_);
    properties.AddProperty("UISource", "EndGameAddFriend");
    Track("friend_request_sent_to_bot", properties);
}

std::string EndGameEntry::GetPlacementWithOrdinalIndicator(std::optional<std::int32_t> placement) {
    if (!placement) return "-";
    switch (*placement) {
    case 1:
        return "1st";
    case 2:
        return "2nd";
    case 3:
        return "3rd";
    default:
        return std::to_string(*placement) + "th";
    }
}

void EndGameEntry::Show(const std::shared_ptr<EndGamePlayerInfo>& row, bool onlineGame) {
    if (engine::ImageView* image = icon.Get()) {
        image->GetObject().SetActive(!row->heroIcon.empty());
        image->source = IconSource(row->heroIcon);
        image->colour = glm::vec4(1.0f);
    }
    SetText(playerName, row->displayName); // Names are drawn as typed, never as markup.
    SetText(heroName, row->heroName);
    if (BackendSingleton::InstanceInitialized() &&
        Lower(row->displayName) == BackendSingleton::Instance()->GetUsername())
        if (engine::ImageView* container = playerRowContainerImage.Get()) container->colour = myPlayerRowColor;
    if (EndGameAddFriendButton* friendButton = addFriendButton.Get()) friendButton->Show(row, onlineGame);
    ShowStat(killCount, std::to_string(row->stats.kills));
    const bool ffa = row->stats.gameModeType == EndGamePlayerStats::GameType::FFAMode;
    ShowStat(placementCount,
             ffa ? std::optional(GetPlacementWithOrdinalIndicator(row->stats.placement)) : std::nullopt);
    ShowStat(deathCount, ffa ? std::nullopt : std::optional(std::to_string(row->stats.deaths)));
}

void EndGameScreen::Refresh(EndGameScreenInitInfo record) {
    info_ = std::move(record);
    if (BackendSingleton* backend = BackendSingleton::Instance())
        friendsUpdated_ = backend->friendsUpdated.Subscribe([this] { RefreshInner(); });
    RefreshInner();
}

void EndGameScreen::RefreshInner() {
    if (!info_) return;
    if (info_->duration) {
        const auto seconds = static_cast<std::int64_t>(info_->duration->count());
        const auto rest = seconds % 60;
        SetText(duration,
                "Duration: " + std::to_string(seconds / 60) + ":" + (rest < 10 ? "0" : "") + std::to_string(rest));
    } else {
        SetText(duration, "");
    }
    SetText(result, info_->localMatchResult);
    rows_ = 0;
    engine::Object* columns = addTeamsUnder.Get();
    if (!columns || !teamView.Get() || !entryView.Get()) return;
    for (engine::Object* child : columns->Children()) {
        child->SetActive(false);
        GetWorld().Destroy(*child);
    }
    for (const auto& team : info_->teams) {
        engine::Object& column = engine::Instantiate(*teamView.Get(), columns);
        column.SetActive(true);
        engine::Object* rowsUnder = &column;
        for (engine::Object* child : column.Children())
            if (child->Name() == "Rows") rowsUnder = child;
        for (const auto& player : team.playerInfo) {
            engine::Object& row = engine::Instantiate(*entryView.Get(), rowsUnder);
            row.SetActive(true);
            if (EndGameEntry* entry = row.GetComponent<EndGameEntry>()) entry->Show(player, info_->isOnlineGame);
            ++rows_;
        }
    }
    if (info_->teams.size() == 2)
        for (std::size_t i = 0; i < 2; ++i) {
            engine::Text* score = (i == 0 ? score0 : score1).Get();
            if (!score) continue;
            const auto& value = info_->teams[i].score;
            score->text = value ? std::to_string(*value) : "";
            score->GetObject().SetActive(value.has_value());
        }
}

void EndGameScreen::Done() {
    if (MenuUIAnimator* menu = MenuUIAnimator::Instance()) menu->SetTrigger(MenuParameter::EndOfGameRankScreen);
}

void EndGameScreen::OnShowScreen(bool first) {
    static_cast<void>(first);
    if (PlayerEvents* hub = PlayerEvents::Instance()) hub->endGameSession.StartSession(true);
}

void EndGameScreen::OnHideScreen(bool first) {
    if (first) return; // The hide that every new screen does to itself.
    if (PlayerEvents* hub = PlayerEvents::Instance(); hub && hub->endGameSession.IsSessionStarted())
        hub->endGameSession.EndSession("_end");
}

void EndGameScreenBehavior::ShowScreen() {
    EndGameScreen* screen = EndGameScreen::Instance();
    auto& record = EndGameRecords::Results();
    if (screen && record) {
        screen->Refresh(*record);
        record.reset();
    }
    Screen<EndGameScreen>::ShowScreen();
}

} // namespace client::UI
