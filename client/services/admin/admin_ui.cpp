/*
 * Decides who sees admin controls and keeps those controls shown or hidden as the answer changes.
 * Elements register with a single manager when they start; its per-frame pass asks each registered
 * element to compare its mode with the build, the device and the account. The switch writes the
 * account's flag, which InAdminMode reads, so elements in that mode follow on a later pass.
 */
#include "client/services/admin/admin_ui.h"

#include "client/backend/backend_singleton.h"
#include "client/foundation/build_identity.h"
#include "client/foundation/task_extensions.h"
#include "platform/engine/scene/object.h"
#include "platform/engine/widgets/toggle.h"
#include "platform/engine/world.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace client {

bool PassesAdminTest(bool onPhone) {
    if (BuildInfo::IsOneOffBuild() || BuildInfo::IsPlaytestBuild()) return true;
    // A desktop run of a non-production build passes here without a backend; a phone, or a
    // production build, goes on to the account's flag.
    if (!BuildInfo::IsProdBuild() && !onPhone) return true;
    return BackendSingleton::InstanceInitialized() && BackendSingleton::Instance()->GetReadOnlyPlayerData().canBeAdmin;
}

bool InAdminMode() {
    return BackendSingleton::InstanceInitialized() && BackendSingleton::Instance()->GetPlayerData().viewAsAdmin;
}

AdminUI& AdminUI::Instance(engine::World& world) {
    // One manager serves the whole process: once it exists, the `world` argument is not used.
    if (instance_) return *instance_;
    // Elements of the survivors' scene outlive every scene load, and so must the manager that shows them.
    engine::Object& object = world.CreateObject("AdminUI");
    world.KeepAcrossScenes(object);
    instance_ = &object.AddComponent<AdminUI>();
    return *instance_;
}

void AdminUI::Add(AdminUIElement& element) {
    elements_.push_back(&element);
}

void AdminUI::Remove(AdminUIElement& element) {
    std::erase(elements_, &element);
}

void AdminUI::Update() {
    // An element may destroy objects while it updates; walk a copy.
    const std::vector<AdminUIElement*> elements = elements_;
    // The search skips an element that was removed earlier in this pass, whose pointer may already
    // dangle; only the address is compared. One added during the pass waits for the next.
    for (AdminUIElement* element : elements)
        if (std::ranges::find(elements_, element) != elements_.end()) element->UpdateVisuals();
}

void AdminUI::OnDestroy() {
    // Clears the pointer only for the registered manager, so destroying another instance does not
    // unregister it.
    if (instance_ == this) instance_ = nullptr;
}

bool AdminUIElement::ShouldShow() const {
    switch (mode) {
    case AdminUI::Mode::OnlyInAdminMode:
        return InAdminMode();
    case AdminUI::Mode::AlwaysForAdmins:
        return PassesAdminTest(GetWorld().IsPhone());
    }
    // Reached by a number outside the enum, such as 2 read into `mode`.
    throw std::invalid_argument("Unhandled mode: " + std::to_string(static_cast<int>(mode)));
}

void AdminUIElement::UpdateVisuals() {
    GetObject().SetActive(ShouldShow());
}

void AdminUIElement::Start() {
    AdminUI::Instance(GetWorld()).Add(*this);
    // Applied at once, so the object need not wait for the manager's next pass.
    UpdateVisuals();
}

void AdminUIElement::OnDestroy() {
    // Without this test, Instance would create a new manager just to remove an element from it.
    if (AdminUI::Exists()) AdminUI::Instance(GetWorld()).Remove(*this);
}

void AdminModeToggle::ToggleAdmin(bool active) {
    if (adminToggle) adminToggle->GetObject().SetActive(active);
    if (text) text->SetActive(active);
}

void AdminModeToggle::ToggleAdminPanel(bool active) {
    if (adminToggleContainer) adminToggleContainer->SetActive(active);
    if (text) text->SetActive(active);
}

void AdminModeToggle::UpdatePlayerDataStore(bool value) {
    if (!BackendSingleton::InstanceInitialized()) return;
    BackendSingleton& backend = *BackendSingleton::Instance();
    // The local flag changes before the save starts, so InAdminMode gives the new answer without
    // waiting for the save.
    backend.GetPlayerData().viewAsAdmin = value;
    TaskExtensions::DontWaitForCompletion(backend.Save());
}

void AdminModeToggle::Start() {
    // Hidden at first; Update leaves it so until the backend is ready and the admin test can be
    // answered.
    ToggleAdmin(false);
    if (panelToggle) ToggleAdminPanel(panelToggle->on);
    if (adminToggle) adminChanged_ = adminToggle->changed.Subscribe([this](bool on) { UpdatePlayerDataStore(on); });
    if (panelToggle) panelChanged_ = panelToggle->changed.Subscribe([this](bool on) { ToggleAdminPanel(on); });
}

void AdminModeToggle::Update() {
    if (!BackendSingleton::InstanceInitialized()) return;
    ToggleAdmin(PassesAdminTest(GetWorld().IsPhone()));
    // The stored flag is copied to the switch every frame, so a change made elsewhere shows up
    // too.
    if (adminToggle) adminToggle->SetOn(BackendSingleton::Instance()->GetPlayerData().viewAsAdmin);
}

} // namespace client
