/*
 * Keeps one pending offer, which copying leaves in place, so that its text can be copied again
 * until the offer is closed or replaced.
 */
#include "platform/sdk/share_sheet.h"

#include <stdexcept>

namespace sdk {

void ShareSheet::Share(ShareContent content) {
    // Checked before the assignment, so that a refused offer leaves the earlier one pending.
    if (content.text.find('\0') != std::string::npos || content.title.find('\0') != std::string::npos)
        throw std::invalid_argument("a shared text cannot hold a zero byte");
    pending_ = std::move(content);
}

bool ShareSheet::CopyText() {
    if (!pending_) return false;
    clipboard_.SetText(pending_->text);
    return true;
}

} // namespace sdk
