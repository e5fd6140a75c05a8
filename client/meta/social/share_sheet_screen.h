#pragma once

#include "platform/engine/scene/component.h"
#include "platform/engine/scene/handle.h"
#include "platform/engine/widgets/text.h"
#include "platform/sdk/share_sheet.h"

#include <boost/describe.hpp>

namespace client::UI {

/// The desktop share sheet: while something is offered it shows the offer's title and text, copies the text to
/// the clipboard on "Copy", and closes the offer on "Close". Texts are drawn literally.
class ShareSheetScreen : public engine::Component {
public:
    engine::Handle<engine::Object> panel;
    engine::Handle<engine::Text> titleText;
    engine::Handle<engine::Text> bodyText;
    engine::Handle<engine::Text> copiedText;
    BOOST_DESCRIBE_CLASS(ShareSheetScreen, (), (panel, titleText, bodyText, copiedText, CopyPressed, ClosePressed), (),
                         ())

    /// The run's share sheet; null leaves the screen hidden.
    static void SetSheet(sdk::ShareSheet* sheet);
    void CopyPressed();
    void ClosePressed();

protected:
    void Update() override;
};

} // namespace client::UI
