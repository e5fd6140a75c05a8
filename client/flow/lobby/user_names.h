#pragma once

#include "platform/engine/scene/component.h"
#include "platform/engine/scene/handle.h"
#include "platform/engine/scene/object.h"
#include "platform/engine/tasks/task.h"
#include "platform/engine/widgets/text.h"
#include "platform/engine/widgets/text_input.h"

#include <boost/describe.hpp>
#include <glm/vec4.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace client::UI {

/// The new player's name prompt: shows the name the account has and offers to keep it or choose another.
class UsernameOverlay : public engine::Component {
public:
    engine::Handle<engine::Text> usernameField;
    engine::Handle<engine::Object> customUsernameOverlay;
    BOOST_DESCRIBE_CLASS(UsernameOverlay, (),
                         (usernameField, customUsernameOverlay, ContinuePressed, RefreshUsername, ChooseAnotherPressed),
                         (), ())

    void RefreshUsername();
    /// Opens the custom name's overlay.
    void ChooseAnotherPressed() {
        if (engine::Object* custom = customUsernameOverlay.Get()) custom->SetActive(true);
    }
    /// Keeps the name shown and moves the onboarding on.
    void ContinuePressed();

protected:
    void OnEnable() override;
};

/// Asks the backend to store `name` (already checked by `CustomUsernameOverlay::CheckName`) as the user name and
/// display name; once stored, the room client knows the player by it. Answers none on success, else the text that
/// says why not: a refusal and a backend out of reach read differently.
engine::Task<std::optional<std::string>> StoreUsername(std::string name);

/// Where a custom name is typed: checked here first (4 to 16 printable ASCII characters, no spaces), then
/// stored by the backend, which refuses a name in use. A refusal and a backend out of reach read differently.
class CustomUsernameOverlay : public engine::Component {
public:
    static constexpr int minCharacters = 4;
    static constexpr int maxCharacters = 16;
    /// A custom name was stored since the name prompt last opened.
    static inline bool customUsernameSet = false;
    /// Shown when the backend refuses the name.
    static constexpr const char* RefusedText = "Username is already in use.";
    /// Shown when the backend could not be reached: the name may well be free.
    static constexpr const char* UnreachableText = "Couldn't change the name, retry";

    engine::Handle<UsernameOverlay> usernameOverlay;
    engine::Handle<engine::TextInput> inputField;
    engine::Handle<engine::Text> errorText;
    engine::Handle<engine::TextInput> usernameDisplay; ///< Takes the new name once it is stored; optional.
    engine::Handle<engine::Text> defaultTextDisplay;
    glm::vec4 errorColor{1, 0.42f, 0.4f, 1};
    float errorSeconds = 5;
    BOOST_DESCRIBE_CLASS(CustomUsernameOverlay, (),
                         (usernameOverlay, inputField, errorText, usernameDisplay, defaultTextDisplay, errorColor,
                          errorSeconds, SetUsernamePressed, ClosePressed),
                         (), ())

    /// Why `name` cannot be a user name, or none when it can.
    static std::optional<std::string> CheckName(std::string_view name);
    /// The length of UTF-8 `name` as the name rules count it: in UTF-16 code units, so an accented letter
    /// is one and a character beyond the basic plane two.
    static std::size_t Length(std::string_view name);
    void SetUsernamePressed();
    void ClosePressed();
    void DisplayError(const std::string& error);
    bool IsSetting() const { return setUsernamePressed_; }

protected:
    void OnEnable() override;

private:
    engine::Task<> UpdatePlayerUsername(std::string name);
    bool setUsernamePressed_ = false;
    std::string originalErrorText_;
    glm::vec4 originalTextColor_{1.0f};
    int errorGeneration_ = 0;
};

/// Greets the player with the name the room service knows them by, "Hi {0}!", drawn literally; its flavour line
/// is one of the authored choices, picked when it starts.
class UsernameDisplay : public engine::Component {
public:
    std::vector<std::string> flavorTextChoices;
    engine::Handle<engine::Text> flavorText; ///< Where the chosen flavour line shows; optional.
    BOOST_DESCRIBE_CLASS(UsernameDisplay, (), (flavorTextChoices, flavorText), (), ())

    static std::string Greeting(const std::string& name) { return "Hi " + name + "!"; }

protected:
    void Start() override;
    void Update() override;

private:
    engine::Handle<engine::Text> textComponent_;
    std::string flavorTextChoice_;
};

/// Fills a text input with the account's display name whenever it is shown.
class InitializeWithDisplayName : public engine::Component {
public:
    engine::Handle<engine::TextInput> field;
    BOOST_DESCRIBE_CLASS(InitializeWithDisplayName, (), (field), (), ())

protected:
    void OnEnable() override;
};

/// Fills a text input with the account's user name whenever it is shown.
class InitializeWithUsername : public engine::Component {
public:
    engine::Handle<engine::TextInput> field;
    BOOST_DESCRIBE_CLASS(InitializeWithUsername, (), (field), (), ())

protected:
    void OnEnable() override;
};

} // namespace client::UI
