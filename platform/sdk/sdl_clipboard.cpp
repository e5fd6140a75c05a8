/*
 * Hands text to SDL's clipboard and turns a failure into an exception.
 */
#include "platform/sdk/clipboard.h"

#include <SDL.h>

#include <stdexcept>
#include <string>

namespace sdk {

void SdlClipboard::SetText(std::string_view text) {
    // A view need not end in the zero byte that SDL reads up to.
    const std::string copy(text);
    if (SDL_SetClipboardText(copy.c_str()) != 0)
        throw std::runtime_error(std::string("cannot set the clipboard: ") + SDL_GetError());
}

} // namespace sdk
