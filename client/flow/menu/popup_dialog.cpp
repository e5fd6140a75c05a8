/*
 * Copies a pop-up template under the main canvas and fills in the copy's message.
 */
#include "client/flow/menu/popup_dialog.h"

#include "platform/engine/data/instantiate.h"

#include <stdexcept>

namespace client {

PopupDialog& PopupDialog::Instantiate() const {
    MainCanvas* canvas = MainCanvas::Instance();
    if (!canvas) throw std::logic_error("A pop-up needs the main canvas, and there is none");
    engine::Object& made = engine::Instantiate(GetObject(), &canvas->GetObject());
    // Activated explicitly, so the copy shows even if the template is kept inactive.
    made.SetActive(true);
    return *made.GetComponent<PopupDialog>();
}

void PopupDialog::Show(const std::string& message) {
    // Without a label the message is dropped silently.
    if (engine::Text* label = text.Get()) label->text = message;
}

} // namespace client
