#pragma once

#include "platform/engine/scene/component.h"
#include "platform/engine/scene/handle.h"
#include "platform/engine/widgets/text.h"
#include "platform/engine/widgets/toggle.h"
#include "platform/kit/events/handler_list.h"

#include <boost/describe.hpp>

#include <cstdint>
#include <functional>
#include <vector>

namespace client {

/// Whether the user counts as an admin on the client: one-off and playtest builds, desktop runs of builds that
/// are not production builds, and otherwise accounts the server marks `canBeAdmin` once the backend is ready.
/// What an admin may do is enforced by the server in any case.
bool PassesAdminTest(bool onPhone);
/// Whether the backend is ready and the account's `viewAsAdmin` is set.
bool InAdminMode();

class AdminUIElement;

/// Re-evaluates every admin-only element each frame, hidden ones included, so an element reappears in the first
/// frame its condition holds again. Made on demand on an object of its own.
class AdminUI : public engine::Component {
public:
    enum class Mode : std::int32_t { AlwaysForAdmins = 0, OnlyInAdminMode = 1 };
    BOOST_DESCRIBE_NESTED_ENUM(Mode, AlwaysForAdmins, OnlyInAdminMode)

    /// The manager, made in `world` when there is none.
    static AdminUI& Instance(engine::World& world);
    static bool Exists() { return instance_ != nullptr; }

    void Add(AdminUIElement& element);
    void Remove(AdminUIElement& element);

protected:
    void Update() override;
    void OnDestroy() override;

private:
    inline static AdminUI* instance_ = nullptr;
    std::vector<AdminUIElement*> elements_;
};

/// Shows its own object only to admins (`AlwaysForAdmins`) or only while the admin view is on
/// (`OnlyInAdminMode`).
class AdminUIElement : public engine::Component {
public:
    AdminUI::Mode mode = AdminUI::Mode::OnlyInAdminMode;
    BOOST_DESCRIBE_CLASS(AdminUIElement, (), (mode), (), ())

    /// Whether the object should be shown now; throws std::invalid_argument for an unknown mode.
    bool ShouldShow() const;
    void UpdateVisuals();

protected:
    void Start() override;
    void OnDestroy() override;
};

/// The admin's switch of the admin view, stored on the account as `viewAsAdmin`, and the switch that opens the
/// admin panel. Both are shown only to admins, once the backend is ready.
class AdminModeToggle : public engine::Component {
public:
    engine::Handle<engine::Object> adminToggleContainer; ///< The admin panel.
    engine::Handle<engine::Toggle> adminToggle;
    engine::Handle<engine::Toggle> panelToggle;
    engine::Handle<engine::Object> text;
    BOOST_DESCRIBE_CLASS(AdminModeToggle, (), (adminToggleContainer, adminToggle, panelToggle, text), (), ())

    void ToggleAdmin(bool active);
    void ToggleAdminPanel(bool active);
    /// Stores `value` as the account's `viewAsAdmin` and starts a save.
    void UpdatePlayerDataStore(bool value);

protected:
    void Start() override;
    void Update() override;

private:
    kit::Subscription adminChanged_;
    kit::Subscription panelChanged_;
};

} // namespace client
