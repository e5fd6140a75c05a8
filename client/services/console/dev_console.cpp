/*
 * Collects log lines in a shared, mutex-guarded buffer and draws the newest of them while the
 * overlay is open. The logger's callback appends to the buffer and sets its changed flag; Update
 * handles the keys and calls Refresh, which rebuilds the text only when that flag is set. The
 * callback touches no widget, since it may run on any thread.
 */
#include "client/services/console/dev_console.h"

#include "client/foundation/dev_console_log.h"
#include "client/services/analytics/utf8_prefix.h"
#include "platform/engine/input/input.h"
#include "platform/engine/platform/logger.h"
#include "platform/engine/scene/object.h"
#include "platform/engine/world.h"

#include <algorithm>

namespace client {

// The cut comes before the replacements and the colour tags, so a closing tag is never lost and
// the tags do not count towards the limit.
std::string DevConsole::LineMarkup(kit::LogLevel level, std::string_view whole) {
    // One screen line per log line: long ones are cut, never inside a character.
    const std::string cut = Utf8Prefix(whole, 180);
    const std::string_view text = cut;
    std::string plain;
    plain.reserve(text.size());
    // Going byte by byte is fine for UTF-8, because the bytes of multi-byte characters are all
    // 0x80 or above and never match these ASCII tests.
    for (char c : text) {
        if (c == '\n' || c == '\r') {
            plain.push_back(' ');
        } else if (c == '<') {
            // A single guillemet keeps "<color=" in a line from reading as a tag.
            plain.append("\u2039");
        } else {
            plain.push_back(c);
        }
    }
    switch (level) {
    case kit::LogLevel::Warning:
        return "<color=#ffd35c>" + plain + "</color>";
    case kit::LogLevel::Error:
        return "<color=#ff7a6b>" + plain + "</color>";
    case kit::LogLevel::Info:
        break;
    }
    return plain;
}

void DevConsole::OnCreate() {
    // Set before subscribing, because the callback reads the limit from other threads. The minimum
    // of 1 keeps the newest line even when maxLines is zero or negative.
    kept_->limit = static_cast<std::size_t>(std::max(1, maxLines));
    // The callback holds the buffer weakly instead of capturing the component: a message arriving
    // during destruction either keeps the buffer alive until it is done or finds it gone and
    // returns.
    std::weak_ptr<Kept> weak = kept_;
    logged_ = engine::Logger::MessageLogged().Subscribe([weak](const engine::LogMessage& message) {
        const auto kept = weak.lock();
        if (!kept) return;
        std::scoped_lock lock(kept->mutex);
        kept->lines.push_back({message.level, message.text});
        while (kept->lines.size() > kept->limit) kept->lines.pop_front();
        kept->changed = true;
    });
    Show(false);
}

void DevConsole::Update() {
    const bool enabled = DevConsoleLog::ConsoleEnabled();
    if (!enabled) {
        if (open_) Show(false);
        if (openButton) openButton->SetActive(false);
        return;
    }
    const engine::Input& input = GetWorld().GetInput();
    if (input.GetKeyDown(engine::Key::Backquote) || input.GetKeyDown(engine::Key::F1)) Toggle();
    if (openButton) openButton->SetActive(!open_);
    if (open_) Refresh();
}

void DevConsole::Toggle() {
    Show(!open_ && DevConsoleLog::ConsoleEnabled());
}

void DevConsole::Clear() {
    std::scoped_lock lock(kept_->mutex);
    kept_->lines.clear();
    kept_->changed = true;
}

std::vector<std::string> DevConsole::Lines() const {
    std::scoped_lock lock(kept_->mutex);
    std::vector<std::string> lines;
    for (const Line& line : kept_->lines) lines.push_back(line.text);
    return lines;
}

void DevConsole::Show(bool open) {
    open_ = open;
    if (panel) panel->SetActive(open);
    if (open) {
        std::scoped_lock lock(kept_->mutex);
        // Marks the text as stale, so opening redraws it even if nothing was logged meanwhile.
        kept_->changed = true;
    }
}

void DevConsole::Refresh() {
    std::string shown;
    std::size_t count = 0;
    {
        std::scoped_lock lock(kept_->mutex);
        if (!kept_->changed) return;
        kept_->changed = false;
        count = kept_->lines.size();
        // With 300 lines kept and 16 shown, first is 284; with 5 kept, the minimum is 5 and first
        // is 0, so the unsigned subtraction cannot wrap.
        const std::size_t first = count - std::min(count, static_cast<std::size_t>(std::max(1, shownLines)));
        for (std::size_t i = first; i < count; ++i) {
            if (!shown.empty()) shown.push_back('\n');
            shown += LineMarkup(kept_->lines[i].level, kept_->lines[i].text);
        }
    }
    if (logText) logText->text = shown.empty() ? "No lines logged yet." : shown;
    if (countText) countText->text = std::to_string(count) + (count == 1 ? " line" : " lines");
}

} // namespace client
