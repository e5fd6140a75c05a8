/*
 * Lists, in one function, the widget component types that get entered into the shared
 * `ComponentTypes` registry.
 */
#include "platform/engine/widgets/widget_types.h"

#include "platform/engine/widgets/button.h"
#include "platform/engine/widgets/dropdown.h"
#include "platform/engine/widgets/image_view.h"
#include "platform/engine/widgets/layout.h"
#include "platform/engine/widgets/panel.h"
#include "platform/engine/widgets/progress_bar.h"
#include "platform/engine/widgets/rect_transform.h"
#include "platform/engine/widgets/scroll_view.h"
#include "platform/engine/widgets/slider.h"
#include "platform/engine/widgets/text.h"
#include "platform/engine/widgets/text_input.h"
#include "platform/engine/widgets/toggle.h"
#include "platform/engine/widgets/ui_canvas.h"
#include "platform/engine/widgets/widget_input.h"

namespace engine {

// A new widget component needs its own line here as well as its header above, since nothing in
// this function finds types by itself. `WidgetGroup`, `Modal` and `CameraImage` have no header
// named after them in the list of includes; they come in through one of the other headers, so an
// include that looks unneeded may still be what declares a type registered below.
void RegisterWidgetTypes() {
    ComponentTypes::Register<UiCanvas>();
    ComponentTypes::Register<RectTransform>();
    ComponentTypes::Register<WidgetGroup>();
    ComponentTypes::Register<RowLayout>();
    ComponentTypes::Register<ColumnLayout>();
    ComponentTypes::Register<GridLayout>();
    ComponentTypes::Register<Panel>();
    ComponentTypes::Register<Modal>();
    ComponentTypes::Register<Text>();
    ComponentTypes::Register<ImageView>();
    ComponentTypes::Register<CameraImage>();
    ComponentTypes::Register<Button>();
    ComponentTypes::Register<Toggle>();
    ComponentTypes::Register<Slider>();
    ComponentTypes::Register<ProgressBar>();
    ComponentTypes::Register<Dropdown>();
    ComponentTypes::Register<TextInput>();
    ComponentTypes::Register<ScrollView>();
    ComponentTypes::Register<WidgetInput>();
}

} // namespace engine
