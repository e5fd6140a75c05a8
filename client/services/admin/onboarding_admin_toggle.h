#pragma once

#include "client/backend/onboarding_state.h"
#include "platform/engine/scene/component.h"
#include "platform/engine/scene/handle.h"
#include "platform/engine/tasks/task.h"
#include "platform/engine/widgets/toggle.h"
#include "platform/kit/events/handler_list.h"

#include <boost/describe.hpp>

#include <optional>
#include <string>
#include <vector>

namespace client::UI {

/// An admin's switch of one onboarding flag of the account: shows the stored flag once per enabling, and a change
/// stores it and then restarts the menus (or ends the running match), unless the loading screen shows.
class OnboardingAdminToggle : public engine::Component {
public:
    /// Which flag: the field names leading to the record that holds it, then the flag's own name.
    struct SerializableNestedField {
        std::optional<std::vector<std::string>> parentFields = std::vector<std::string>{};
        std::optional<std::string> terminalField;
        BOOST_DESCRIBE_CLASS(SerializableNestedField, (), (parentFields, terminalField), (), ())

        /// The flag's dotted path, or none when a part is missing.
        std::optional<std::string> Name() const;
        /// The flag in `record`; throws std::invalid_argument for a name the record does not have.
        bool GetValue(const OnboardingState& record) const;
        void SetValue(OnboardingState& record, bool value) const;

    private:
        bool& Field(OnboardingState& record) const;
    };

    engine::Handle<engine::Toggle> toggle;
    SerializableNestedField field;
    bool updated = false;
    BOOST_DESCRIBE_CLASS(OnboardingAdminToggle, (), (toggle, field), (), ())

    bool GetState() const;
    void SetState(bool value);
    engine::Task<> SetStateAsync(bool value);

protected:
    void Start() override;
    void OnEnable() override { updated = false; }
    void Update() override;

private:
    kit::Subscription changed_;
};

} // namespace client::UI
