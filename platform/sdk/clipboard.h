#pragma once

#include <string_view>

namespace sdk {

/// The system clipboard, injected so that tests and windowless runs need no display.
class Clipboard {
public:
    virtual ~Clipboard() = default;
    /// Puts `text` (UTF-8) on the clipboard; throws std::runtime_error when the system refuses.
    virtual void SetText(std::string_view text) = 0;
};

/// The clipboard of the SDL video subsystem, which must be running.
class SdlClipboard final : public Clipboard {
public:
    void SetText(std::string_view text) override;
};

} // namespace sdk
