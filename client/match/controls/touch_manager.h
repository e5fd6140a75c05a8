#pragma once

#include "client/foundation/singleton.h"
#include "platform/engine/input/input.h"

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

namespace client {

/// Hands each finger's touches to whoever claimed it: every new touch goes to the start handlers, which may
/// register drag callbacks (called every frame from the frame after the touch, while the finger stays down)
/// and end callbacks (called once when it lifts).
class TouchManager : public Singleton<TouchManager> {
public:
    using Callback = std::function<void(const engine::Touch&)>;

    /// Adds a start handler; give the id to `RemoveTouchStart`.
    std::uint64_t AddTouchStart(Callback handler);
    void RemoveTouchStart(std::uint64_t id);
    /// Adds a callback for the touch's finger, after any it already has.
    void WhenTouchDrags(const engine::Touch& touch, Callback callback);
    void WhenTouchEnds(const engine::Touch& touch, Callback callback);
    /// Runs one frame's touches.
    void Dispatch(const std::vector<engine::Touch>& touches);

protected:
    /// Hands the frame's touches on in the engine's input step, before the touch controls read their pads.
    void ReadInput() override;

private:
    std::vector<std::pair<std::uint64_t, Callback>> onTouchStart_;
    std::uint64_t nextId_ = 0;
    std::map<int, std::vector<Callback>> touchDragCallback_;
    std::map<int, std::vector<Callback>> touchEndCallback_;
};

} // namespace client
