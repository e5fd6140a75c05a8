#pragma once

#include "platform/sdk/clipboard.h"

#include <optional>
#include <string>

namespace sdk {

/// What the player is offered to share.
struct ShareContent {
    std::string title;
    std::string text;
};

/// The data side of the share sheet: the game hands it a title and a text, the sheet's screen shows the
/// pending share and copies its text to the clipboard when the player asks. The screen itself belongs to the
/// game's interface.
class ShareSheet {
public:
    explicit ShareSheet(Clipboard& clipboard) : clipboard_(clipboard) {}

    /// Offers `content`, replacing an offer that was not closed. Throws std::invalid_argument for a text with
    /// a zero byte, which the clipboard would cut short.
    void Share(ShareContent content);
    /// The offer being shown, if any.
    [[nodiscard]] const std::optional<ShareContent>& Pending() const { return pending_; }
    /// Copies the pending text to the clipboard; false when nothing is pending.
    bool CopyText();
    /// Closes the offer.
    void Close() { pending_.reset(); }

private:
    Clipboard& clipboard_;
    std::optional<ShareContent> pending_;
};

} // namespace sdk
