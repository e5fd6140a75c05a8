#pragma once

#include "platform/engine/animation/animator.h"
#include "platform/engine/scene/component.h"
#include "platform/engine/scene/handle.h"
#include "platform/kit/events/handler_list.h"

#include <boost/describe.hpp>

#include <string>
#include <vector>

namespace client {

/// Holds an animator bool at `value`: written every frame, and once with an immediate evaluation when it starts,
/// so that the first drawn frame already shows it. Authored events change it through `SetValue`. Without an
/// animator set it drives the first one on its object or below.
class SetAnimatorBool : public engine::Component {
public:
    engine::Handle<engine::Animator> animator;
    std::string paramName;
    bool value = false;
    BOOST_DESCRIBE_CLASS(SetAnimatorBool, (), (animator, paramName, value), (), ())

    void SetValue(bool newValue) { value = newValue; }

protected:
    void Start() override;
    void Update() override;

private:
    engine::Animator* Target();
};

/// Sets an animator bool `paramName` to `paramValue` when a team deathmatch or a last-man-standing game ends
/// while it is active (the other modes end with their own sequences). Without an animator set it drives the first
/// one on its object or below.
class SetAnimatorBoolWhenGameEnd : public engine::Component {
public:
    engine::Handle<engine::Animator> animator;
    std::string paramName;
    bool paramValue = true;
    BOOST_DESCRIBE_CLASS(SetAnimatorBoolWhenGameEnd, (), (animator, paramName, paramValue), (), ())

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Apply();
    std::vector<kit::Subscription> events_;
};

/// Registers the components above for the view templates.
void RegisterAnimatorBools();

} // namespace client
