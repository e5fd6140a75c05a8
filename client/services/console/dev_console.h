#pragma once

#include "platform/engine/scene/component.h"
#include "platform/engine/scene/handle.h"
#include "platform/engine/widgets/text.h"
#include "platform/kit/events/handler_list.h"
#include "platform/kit/log.h"

#include <boost/describe.hpp>

#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace client {

/// The in-game developer console: an overlay over everything that shows the latest lines of the engine log,
/// warnings and errors in their colours. It can be opened only once the developer console is switched on
/// (`DevConsoleLog::ConsoleEnabled`); the backquote key or F1 opens and closes it. It keeps the lines logged
/// since it was made, from any thread, up to `maxLines`.
class DevConsole : public engine::Component {
public:
    engine::Handle<engine::Object> panel;      ///< Shown while the console is open.
    engine::Handle<engine::Text> logText;      ///< The latest lines, oldest first.
    engine::Handle<engine::Text> countText;    ///< How many lines are kept.
    engine::Handle<engine::Object> openButton; ///< Shown while the console is switched on and closed.
    std::int32_t maxLines = 300;
    std::int32_t shownLines = 16;
    BOOST_DESCRIBE_CLASS(DevConsole, (), (panel, logText, countText, openButton, maxLines, shownLines, Toggle, Clear),
                         (), ())

    /// Opens the console when closed and switched on, else closes it.
    void Toggle();
    /// Forgets every kept line.
    void Clear();
    bool IsOpen() const { return open_; }
    /// The kept lines, oldest first, as plain text.
    std::vector<std::string> Lines() const;

    /// One log line as the console shows it: coloured by `level`, cut to 180 characters, with anything that
    /// reads as markup defused.
    static std::string LineMarkup(kit::LogLevel level, std::string_view whole);

protected:
    void OnCreate() override;
    void Update() override;

private:
    struct Line {
        kit::LogLevel level;
        std::string text;
    };
    /// Written by the log's threads, read by the main thread.
    struct Kept {
        std::mutex mutex;
        std::deque<Line> lines;
        std::size_t limit = 300;
        bool changed = true;
    };

    void Show(bool open);
    void Refresh();

    std::shared_ptr<Kept> kept_ = std::make_shared<Kept>();
    kit::Subscription logged_;
    bool open_ = false;
};

} // namespace client
