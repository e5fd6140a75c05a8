/*
 * Rasterises an SVG when the component starts, then either hands the pixels to the window as its
 * cursor or hides the system cursor and publishes the component for others to draw from. One
 * function-local handle names the software cursor, and `applied_` tells OnDestroy whether there is
 * anything to undo.
 */
#include "client/match/controls/set_cursor_texture.h"

#include "client/assets/asset_db.h"
#include "platform/engine/data/component_type.h"
#include "platform/engine/platform/logger.h"
#include "platform/engine/window.h"

#include <algorithm>
#include <exception>

namespace client {
namespace {

engine::Handle<SetCursorTexture>& SoftwareCursor() {
    static engine::Handle<SetCursorTexture> cursor;
    return cursor;
}

} // namespace

const SetCursorTexture* SetCursorTexture::Software() {
    return SoftwareCursor().Get();
}

void SetCursorTexture::Start() {
    if (cursorTexture.empty()) return;
    // A size out of range is clamped, not refused: 0 is drawn at 8 pixels a side and 500 at 128.
    // `hotSpot` is not rescaled to match.
    const int side = std::clamp(pixels, 8, 128);
    try {
        picture_ = engine::Image::LoadSvgFile((AssetDB::ContentFolder() / cursorTexture).string(), side, side);
    } catch (const std::exception& error) {
        engine::Logger::Warn("The cursor " + cursorTexture + " cannot be drawn: " + error.what());
        return;
    }
    // Set only once the picture has loaded, so after an empty path or a failed load OnDestroy
    // leaves the window's cursor alone.
    applied_ = true;
    if (cursorMode == CursorMode::Auto) {
        engine::Window::SetCursorImage(picture_.Data(), {picture_.Width(), picture_.Height()}, glm::ivec2(hotSpot));
        return;
    }
    SoftwareCursor() = this;
    engine::Window::SetCursorVisible(false);
}

void SetCursorTexture::OnDestroy() {
    if (!applied_) return;
    // Compared by address so that destroying a component that a later one has replaced does not
    // clear the newer cursor's handle.
    if (SoftwareCursor().Address() == this) {
        SoftwareCursor() = nullptr;
        engine::Window::SetCursorVisible(true);
        return;
    }
    engine::Window::SetCursorImage(nullptr, {}, {});
}

void RegisterSetCursorTexture() {
    static const bool registered = [] {
        engine::ComponentTypes::Register<SetCursorTexture>();
        return true;
    }();
    static_cast<void>(registered);
}

} // namespace client
