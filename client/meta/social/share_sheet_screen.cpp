/*
 * Mirrors the run's share sheet onto a panel by asking it for a pending offer on each update.
 * `Update` fills in the texts and switches the panel, while the buttons act on the sheet itself.
 */
#include "client/meta/social/share_sheet_screen.h"

#include "platform/engine/platform/logger.h"

#include <stdexcept>

namespace client::UI {

namespace {

sdk::ShareSheet* runSheet = nullptr;

void SetLiteral(engine::Handle<engine::Text>& handle, const std::string& text) {
    if (engine::Text* widget = handle.Get()) {
        widget->markup = false;
        widget->text = text;
    }
}

} // namespace

void ShareSheetScreen::SetSheet(sdk::ShareSheet* sheet) {
    runSheet = sheet;
}

void ShareSheetScreen::Update() {
    engine::Object* shown = panel.Get();
    if (!shown) return;
    const sdk::ShareContent* pending = nullptr;
    if (runSheet)
        if (const auto& offer = runSheet->Pending(); offer.has_value()) pending = &offer.value();
    const bool offered = pending != nullptr;
    // The texts are set only as the panel opens. Setting them on each update would wipe the note
    // that `CopyPressed` leaves in `copiedText`.
    if (pending && !shown->ActiveSelf()) {
        SetLiteral(titleText, pending->title);
        SetLiteral(bodyText, pending->text);
        SetLiteral(copiedText, "");
    }
    if (shown->ActiveSelf() != offered) shown->SetActive(offered);
}

void ShareSheetScreen::CopyPressed() {
    if (!runSheet) return;
    try {
        // False clears the note, so an earlier "Copied!" does not linger after a copy that did not
        // happen.
        const bool copied = runSheet->CopyText();
        SetLiteral(copiedText, copied ? "Copied! Paste it to your friend." : "");
        if (const auto& pending = runSheet->Pending(); copied && pending)
            engine::Logger::Info("ShareSheetScreen: copied the shared text: " + pending->text);
    } catch (const std::runtime_error& error) {
        engine::Logger::Warn(std::string("The clipboard refused the link: ") + error.what());
        SetLiteral(copiedText, "Could not copy. Select the link and copy it yourself.");
    }
}

void ShareSheetScreen::ClosePressed() {
    if (runSheet) runSheet->Close();
    // Hides the panel at once instead of leaving it to the next `Update`.
    if (engine::Object* shown = panel.Get()) shown->SetActive(false);
    engine::Logger::Info("ShareSheetScreen: closed");
}

} // namespace client::UI
