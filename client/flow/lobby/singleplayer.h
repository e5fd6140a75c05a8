#pragma once

#include "client/flow/menu/screen.h"
#include "client/flow/menu/tabbed_pages.h"
#include "platform/engine/widgets/button.h"
#include "platform/engine/widgets/text.h"

#include <boost/describe.hpp>

#include <string>
#include <vector>

namespace client::UI {

/// One row of the scenario list: its name, what it asks of the player and with which hero, and its start button.
class SingleplayerScenarioTemplate : public engine::Component {
public:
    engine::Handle<engine::Text> scenarioName;
    engine::Handle<engine::Text> scenarioDetails;
    engine::Handle<engine::Button> scenarioStart;
    BOOST_DESCRIBE_CLASS(SingleplayerScenarioTemplate, (), (scenarioName, scenarioDetails, scenarioStart), (), ())

    void Setup(const std::string& name) {
        if (engine::Text* text = scenarioName.Get()) text->text = name;
    }
    void ShowDetails(const std::string& details) {
        if (engine::Text* text = scenarioDetails.Get()) text->text = details;
    }
};

/// The line under a scenario's name: the goal its rules describe, then the hero it is played with ("You play
/// Tarvick."); either part is left out when unknown.
std::string ScenarioDetails(const std::string& description, const std::string& heroName);

/// The tabbed page of singleplayer scenarios: pressing one starts it offline. It has a tab while the remote
/// configuration enables singleplayer. The scenarios come from the authored scenario list.
class Singleplayer : public Screen<Singleplayer>, public TabbedPage {
public:
    engine::Handle<engine::Object> scenarioListArea;
    engine::Handle<SingleplayerScenarioTemplate> scenarioTemplate;
    BOOST_DESCRIBE_CLASS(Singleplayer, (Screen<Singleplayer>), (scenarioListArea, scenarioTemplate, OnLeaveClicked), (),
                         ())

    std::vector<engine::Handle<SingleplayerScenarioTemplate>> scenarioList;

    bool TabEnabled() const override;
    std::string AnimatorTrigger() const override { return "singleplayer"; }
    void OnShowScreen(bool first) override;
    void OnLeaveClicked();
};

} // namespace client::UI

namespace client {
class SingleplayerBehavior : public TabbedPagesBehavior<UI::Singleplayer> {};
} // namespace client
