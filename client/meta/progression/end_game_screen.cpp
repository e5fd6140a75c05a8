/*
 * Fills the results screen after a match and runs its friend buttons. EndGameScreenBehavior hands
 * the waiting record to EndGameScreen::Refresh, which stores it and lets RefreshInner build a
 * column for each team and a row for each player; EndGameEntry fills the row, and its
 * EndGameAddFriendButton picks a look from the friend state. RefreshInner runs again when the
 * backend reports changed friends and builds the rows anew, so state that must last belongs in the
 * shared player records, not in a row. A friend request is awaited under the backend's task owner
 * and looks its row up again when the answer arrives.
 */
#include "client/meta/progression/end_game_screen.h"

#include "client/backend/backend_singleton.h"
#include "client/flow/lobby/lobby.h"
#include "client/flow/menu/menu_ui_animator.h"
#include "client/flow/rooms/room_catalogue.h"
#include "client/foundation/player_events.h"
#include "client/foundation/task_extensions.h"
#include "client/meta/heroes/hero_info.h"
#include "client/meta/progression/reveal_screens.h"
#include "client/modes/rules/match_reads.h"
#include "platform/engine/data/instantiate.h"
#include "platform/engine/platform/logger.h"
#include "platform/engine/world.h"
#include "sim/game/characters/character_data.h"

#include <algorithm>

namespace client::UI {

namespace {

// Works byte by byte. The unsigned char parameter matters: a byte above 127 can be negative as a
// plain char, and std::tolower has no defined result for such a value.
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

// A stat is shown or hidden by its parent, so that whatever stands beside the number goes with it;
// a text without a parent stands for itself.
engine::Object* StatHolder(engine::Text& widget) {
    engine::Object* holder = widget.GetObject().Parent();
    return holder ? holder : &widget.GetObject();
}

/// The class of the row's hero by its member's name ("Mage"), as the hero screens name it; empty for a hero the
/// roster does not know.
std::string HeroClassOf(const EndGamePlayerInfo& row) {
    RoomCatalogue::EnsureLoaded();
    const RoomCatalogue& roster = RoomCatalogue::Current();
    const RoomCatalogue::Hero* hero = roster.HeroByName(row.heroName);
    // The name shown in the row is tried first; the name in the row's hero data is the fallback
    // when the roster does not find it.
    if (!hero && row.hero) hero = roster.HeroByName(row.hero->Name());
    if (!hero) return {};
    const std::optional<HeroInfo> info = HeroInfo::Find(hero->guid);
    return info ? info->rosterClass.value_or("") : "";
}

void Track(const std::string& name, const PlayerEventProperties& properties) {
    if (PlayerEvents* hub = PlayerEvents::Instance()) hub->TrackPlayerEvent(name, properties);
}

/// Reports a results row's friend request once the backend answers, and gives the row its look when the row
/// is still there.
engine::Task<> AwaitFriendRequest(engine::Task<bool> request, engine::Handle<EndGameAddFriendButton> row,
                                  std::string analyticsEventName, std::string analyticsErrorMessage,
                                  PlayerEventProperties properties) {
    // The parameters after the request are taken by value, so they live in the coroutine across
    // the wait even if the row that sent it is destroyed meanwhile.
    const bool added = co_await request;
    if (!added) properties.AddProperty("errorMessage", analyticsErrorMessage);
    Track(added ? analyticsEventName : "friend_request_fail", properties);
    // The handle is read after the wait, since a rebuilt list may have destroyed the row by now.
    // The event has been tracked in either case.
    EndGameAddFriendButton* button = row.Get();
    if (!button) {
        engine::Logger::Info("Returning from AddFriendCallback early because the object is destroyed.");
        co_return;
    }
    if (added) {
        button->ShowFriends();
    } else if (engine::Button* widget = button->button.Get()) {
        widget->SetInteractable(true);
    }
}

} // namespace

void EndGameAddFriendButton::SetPress(std::function<void()> press) {
    // The click handler calls whatever press_ holds at that moment, so the action follows the
    // latest look given to the button.
    press_ = std::move(press);
    if (engine::Button* widget = button.Get())
        clicked_ = widget->clicked.Subscribe([this] {
            if (press_) press_();
        });
}

void EndGameAddFriendButton::Show(std::shared_ptr<EndGamePlayerInfo> player, bool onlineGame) {
    playerInfo_ = std::move(player);
    // The lower-case display name serves as the username: it is compared with the local player's
    // own name here, and is later the key for the friend lookup and the request.
    friendUsername_ = Lower(playerInfo_->displayName);
    const bool self =
        BackendSingleton::InstanceInitialized() && friendUsername_ == BackendSingleton::Instance()->GetUsername();
    if (self || !onlineGame) {
        Hide();
        return;
    }
    // A human's state is asked of the backend, a bot's comes from the player record. An empty
    // state, as for a human without an initialised backend, equals none of the cases below and
    // ends in ShowAddable.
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
    ShowBody(false);
    if (engine::Button* widget = button.Get()) {
        widget->GetObject().SetActive(false);
        widget->SetInteractable(false);
    }
    if (engine::Object* image = friendshipImage.Get()) image->SetActive(false);
}

void EndGameAddFriendButton::ShowBody(bool shown) {
    if (UIRectangle* body = buttonBody.Get()) body->GetObject().SetActive(shown);
}

// The two looks are switched against each other: true turns green on and emphasis off, false the
// reverse. It also brings back a body that Hide or ShowFriends put away.
void EndGameAddFriendButton::SetBody(bool green) {
    UIRectangle* body = buttonBody.Get();
    if (!body) return;
    body->GetObject().SetActive(true);
    if (engine::Object* look = body->green.Get()) look->SetActive(green);
    if (engine::Object* look = body->emphasis.Get()) look->SetActive(!green);
}

void EndGameAddFriendButton::ShowSent() {
    SetBody(true);
    if (engine::Button* widget = button.Get()) {
        widget->GetObject().SetActive(true);
        // The button stays visible to carry its label but takes no press, so the request cannot be
        // repeated from here.
        widget->SetInteractable(false);
    }
    if (engine::Text* label = text.Get()) label->text = "sent";
    if (engine::Object* image = friendshipImage.Get()) image->SetActive(false);
}

void EndGameAddFriendButton::ShowFriends() {
    ShowBody(false);
    if (engine::Button* widget = button.Get()) widget->GetObject().SetActive(false);
    if (engine::Object* image = friendshipImage.Get()) image->SetActive(true);
}

void EndGameAddFriendButton::ShowReceived() {
    SetBody(false);
    if (engine::Button* widget = button.Get()) {
        widget->GetObject().SetActive(true);
        widget->SetInteractable(true);
    }
    if (engine::Text* label = text.Get()) label->text = "accept";
    if (engine::Object* image = friendshipImage.Get()) image->SetActive(false);
    // Accepting goes through the same backend call as asking, AddFriendByUsername; what differs is
    // the event name and the error text.
    SetPress([this] { AddFriendCallback("friend_request_accepted", "Unknown end game screen accept friend error"); });
}

void EndGameAddFriendButton::ShowAddable() {
    SetBody(true);
    if (engine::Button* widget = button.Get()) {
        widget->GetObject().SetActive(true);
        widget->SetInteractable(true);
    }
    if (engine::Text* label = text.Get()) label->text = "add";
    if (engine::Object* image = friendshipImage.Get()) image->SetActive(false);
    // A bot's press is settled locally and does not reach the backend. A missing player record
    // takes the human path.
    if (playerInfo_ && !playerInfo_->isHuman) {
        SetPress([this] { AddBotFriendCallback(); });
        return;
    }
    SetPress([this] { AddFriendCallback("friend_request_sent", "Unknown end game screen add friend error"); });
}

void EndGameAddFriendButton::AddFriendCallback(std::string analyticsEventName, std::string analyticsErrorMessage) {
    // Blocked first, so that a second tap cannot start another request while one is waiting. It is
    // released below when there is no backend, or in AwaitFriendRequest when the request fails.
    if (engine::Button* widget = button.Get()) widget->SetInteractable(false);
    PlayerEventProperties properties;
    properties.AddProperty("inputName", friendUsername_);
    properties.AddProperty("UISource", "EndGameAddFriend");
    BackendSingleton* backend = BackendSingleton::Instance();
    if (!backend) {
        if (engine::Button* widget = button.Get()) widget->SetInteractable(true);
        properties.AddProperty("errorMessage", analyticsErrorMessage);
        Track("friend_request_fail", properties);
        return;
    }
    // The wait belongs to the backend, which outlives every row.
    engine::TaskOwnerScope scope(&backend->Tasks());
    TaskExtensions::RaiseAnyExceptions(AwaitFriendRequest(backend->AddFriendByUsername(friendUsername_), this,
                                                          std::move(analyticsEventName),
                                                          std::move(analyticsErrorMessage), std::move(properties)));
}

void EndGameAddFriendButton::AddBotFriendCallback() {
    ShowSent();
    // The state goes into the player record, which the screen's stored result shares, so the row
    // built by the next RefreshInner shows the request as sent again.
    if (playerInfo_) playerInfo_->botFriendState = FriendState::FriendRequestSent;
    PlayerEventProperties properties;
    properties.AddProperty("inputName", friendUsername_);
    properties.AddProperty("UISource", "EndGameAddFriend");
    Track("friend_request_sent_to_bot", properties);
}

std::string EndGameEntry::GetPlacementWithOrdinalIndicator(std::optional<std::int32_t> placement) {
    return placement ? MatchReads::Ordinal(*placement) : "-";
}

void EndGameEntry::HideStat(const engine::Handle<engine::Text>& stat) {
    if (engine::Text* widget = stat.Get()) StatHolder(*widget)->SetActive(false);
}

void EndGameEntry::SetAndShowStat(const engine::Handle<engine::Text>& stat, std::string value) {
    engine::Text* widget = stat.Get();
    if (!widget) return;
    widget->text = std::move(value);
    StatHolder(*widget)->SetActive(true);
}

void EndGameEntry::ShowAddFriendButton(const std::shared_ptr<PlayerInfo>& row, bool onlineGame) {
    if (EndGameAddFriendButton* friendButton = addFriendButton.Get()) friendButton->Show(row, onlineGame);
}

void EndGameEntry::Show(const std::shared_ptr<PlayerInfo>& row, bool onlineGame) {
    if (engine::ImageView* image = icon.Get()) {
        image->GetObject().SetActive(!row->heroIcon.empty());
        image->source = IconSource(row->heroIcon);
        image->colour = glm::vec4(1.0f);
    }
    SetText(playerName, row->displayName); // Names are drawn as typed, never as markup.
    SetText(heroName, row->heroName);
    SetText(heroClassName, HeroClassOf(*row));
    // The local player's row is tinted; other rows keep the colour of the view they were cloned
    // from.
    if (BackendSingleton::InstanceInitialized() &&
        Lower(row->displayName) == BackendSingleton::Instance()->GetUsername())
        if (engine::ImageView* container = playerRowContainerImage.Get()) container->colour = myPlayerRowColor;
    ShowAddFriendButton(row, onlineGame);
    SetAndShowStat(killCount, std::to_string(row->stats.kills));
    HideStat(assistCount);
    // FFAMode rows show a placement in place of deaths, other modes the reverse. Both stats are
    // set on either path, so the result does not depend on which one the view leaves active.
    if (row->stats.gameModeType == EndGamePlayerStats::GameType::FFAMode) {
        SetAndShowStat(placementCount, GetPlacementWithOrdinalIndicator(row->stats.placement));
        HideStat(deathCount);
    } else {
        SetAndShowStat(deathCount, std::to_string(row->stats.deaths));
        HideStat(placementCount);
    }
}

void EndGameTeamScore::Show(std::optional<std::int32_t> score) {
    // A score of 0 is still a score and is drawn as "0"; a missing one empties the text and hides
    // the whole object.
    if (engine::Text* label = text.Get()) label->text = score ? std::to_string(*score) : "";
    GetObject().SetActive(score.has_value());
}

void EndGameScreen::Refresh(EndGameScreenInitInfo record) {
    info_ = std::move(record);
    if (engine::Toggle* toggle = reenterMatchmakingToggle.Get()) {
        // The toggle starts from the stored choice, and later changes are written back to the same
        // static, which outlives this screen.
        toggle->SetOn(MenuStateSingleton::reenterMatchmaking, false);
        toggled_ = toggle->changed.Subscribe([](bool value) { SetReenterMatchmaking(value); });
    }
    // A changed friend list rebuilds the rows from the stored record, which is how the buttons
    // learn their new state.
    if (BackendSingleton* backend = BackendSingleton::Instance())
        friendsUpdated_ = backend->friendsUpdated.Subscribe([this] { RefreshInner(); });
    RefreshInner();
}

void EndGameScreen::RefreshInner() {
    if (!info_) return;
    if (info_->duration) {
        // Minutes are not split into hours, and seconds below ten get a leading zero: 125 gives
        // "Duration: 2:05" and 3725 gives "Duration: 62:05".
        const auto seconds = static_cast<std::int64_t>(info_->duration->count());
        const auto rest = seconds % 60;
        SetText(duration,
                "Duration: " + std::to_string(seconds / 60) + ":" + (rest < 10 ? "0" : "") + std::to_string(rest));
    } else {
        SetText(duration, "");
    }
    // The modes break their result into a headline and a line under it.
    SetText(result, MatchReads::WithLineBreaks(info_->localMatchResult));
    rows_ = 0;
    engine::Object* columns = addTeamsUnder.Get();
    if (!columns || !teamView.Get() || !entryView.Get()) return;
    for (engine::Object* child : columns->Children()) {
        // Deactivated before being destroyed, so that an old column is out of sight beside the new
        // ones whenever its removal takes effect.
        child->SetActive(false);
        GetWorld().Destroy(*child);
    }
    // Two teams are a case of their own: the second column uses the reversed row view, if there is
    // one, and both scores are shown. Other counts use entryView throughout.
    const bool twoTeams = info_->teams.size() == 2;
    for (std::size_t index = 0; index < info_->teams.size(); ++index) {
        engine::Object& column = engine::Instantiate(teamView.Get()->GetObject(), columns);
        column.SetActive(true);
        EndGameTeam* team = column.GetComponent<EndGameTeam>();
        // A column without an EndGameTeam, or whose team names no holder, takes the rows directly.
        engine::Object* rowsUnder = team && team->addEntriesUnder.Get() ? team->addEntriesUnder.Get() : &column;
        EndGameEntry* rowView =
            twoTeams && index == 1 && reversedEntryView.Get() ? reversedEntryView.Get() : entryView.Get();
        for (const auto& player : info_->teams[index].playerInfo) {
            engine::Object& row = engine::Instantiate(rowView->GetObject(), rowsUnder);
            row.SetActive(true);
            if (EndGameEntry* entry = row.GetComponent<EndGameEntry>()) entry->Show(player, info_->isOnlineGame);
            ++rows_;
        }
    }
    if (info_->teams.empty()) {
        // A record without teams (entered without a match to show) leaves no scores of an earlier match.
        if (EndGameTeamScore* score = score0.Get()) score->Show(std::nullopt);
        if (EndGameTeamScore* score = score1.Get()) score->Show(std::nullopt);
    }
    // The indexing below relies on this check for both teams to exist.
    if (!twoTeams) return;
    if (EndGameTeamScore* score = score0.Get()) score->Show(info_->teams[0].score);
    if (EndGameTeamScore* score = score1.Get()) score->Show(info_->teams[1].score);
}

void EndGameScreen::SetReenterMatchmaking(bool value) {
    MenuStateSingleton::reenterMatchmaking = value;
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
    // The check keeps a hide that has no started session from reporting an end.
    if (PlayerEvents* hub = PlayerEvents::Instance(); hub && hub->endGameSession.IsSessionStarted())
        hub->endGameSession.EndSession("_end");
}

void EndGameScreenBehavior::ShowScreen() {
    EndGameScreen* screen = InstantiateIfMissing();
    auto& record = EndGameRecords::Results();
    if (screen && record) {
        // Refresh takes its own copy, so the reset that follows leaves the screen's data alone and
        // the same record is not filled in again at the next entry. With no record waiting, the
        // screen still opens but is not refreshed.
        screen->Refresh(*record);
        record.reset();
    }
    Screen<EndGameScreen>::ShowScreen();
}

} // namespace client::UI
