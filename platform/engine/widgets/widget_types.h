#pragma once

namespace engine {

/// Registers the widget components (canvas, rectangles, layouts, texts, pictures, controls) so that
/// templates and scenes can name them and animators can drive their fields. Safe to call more than once.
void RegisterWidgetTypes();

} // namespace engine
