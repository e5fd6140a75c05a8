#pragma once

#include "platform/engine/scene/component.h"
#include "platform/engine/scene/handle.h"
#include "platform/engine/tasks/delayed_call.h"
#include "platform/engine/tasks/task.h"
#include "platform/engine/widgets/text.h"
#include "platform/engine/widgets/text_input.h"

#include <boost/describe.hpp>

#include <string>

namespace client::UI {

/// Tells the player which name a friend request went to, or, where no other place shows it, that the request
/// did not get through. Shown by activating its own object.
class AddFriendConfirmationOverlay : public engine::Component {
public:
    engine::Handle<engine::Text> usernameText;
    engine::Handle<engine::Text> titleText;   ///< Optional; says whether the request went.
    engine::Handle<engine::Text> captionText; ///< Optional; the line above the name.
    BOOST_DESCRIBE_CLASS(AddFriendConfirmationOverlay, (), (usernameText, titleText, captionText, ConfirmPressed), (),
                         ())

    /// The request to `username` went.
    void Activate(const std::string& username);
    /// The request to `username` was refused or did not reach the backend.
    void ActivateFailed(const std::string& username);
    void ConfirmPressed();
    bool ShowsFailure() const { return failed_; }

private:
    void Show(const std::string& username, bool failed);
    std::string authoredTitle_;
    std::string authoredCaption_;
    bool authoredTaken_ = false;
    bool failed_ = false;
};

/// Sends a friend request to a typed user name. Only the empty name is refused here; the backend judges the
/// rest. One request at a time; on success the confirmation opens, on a refusal (or a backend out of reach,
/// told apart) the error shows for 5 seconds and the typed name stays for correcting.
class AddFriendOverlay : public engine::Component {
public:
    static constexpr float ErrorSeconds = 5;
    /// Shown when the backend could not be reached: the name may well exist.
    static constexpr const char* UnreachableText = "Couldn't send the request, retry";

    engine::Handle<engine::TextInput> inputField;
    engine::Handle<engine::Text> errorText;
    engine::Handle<AddFriendConfirmationOverlay> confirmOverlay;
    BOOST_DESCRIBE_CLASS(AddFriendOverlay, (),
                         (inputField, errorText, confirmOverlay, Activate, AddFriendPressed, CancelPressed), (), ())

    void Activate();
    void AddFriendPressed();
    engine::Task<> AddFriend(std::string inputName);
    void DisplayError(const std::string& error);
    void CancelPressed() { GetObject().SetActive(false); }
    bool AddingFriend() const { return addingFriend_; }

protected:
    void ReadInput() override;
    void LateUpdate() override;

private:
    bool addingFriend_ = false;
    /// Escape went down this frame while the field had the keyboard.
    bool escapeWhileTyping_ = false;
    engine::DelayedCall errorDisplay_;
};

} // namespace client::UI
