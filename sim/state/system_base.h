#pragma once

#include <string>

namespace sim {

/// A system of the tick. It has no frame of its own: it reads and writes `Frame::Current`. Systems are built once
/// per session and shared by all its frames, so nothing that must roll back lives in a system.
class SystemBase {
public:
    virtual ~SystemBase() = default;

    /// The position in the system list and the index of the system's enabled bit; -1 until set.
    [[nodiscard]] int RuntimeIndex() const { return runtimeIndex_; }
    void SetRuntimeIndex(int index) { runtimeIndex_ = index; }
    /// The class name, for log lines.
    [[nodiscard]] std::string Name() const;

    /// Whether the system's bit is set when a frame is built.
    [[nodiscard]] virtual bool StartEnabled() const { return true; }
    /// Once at game start, for every system.
    virtual void OnInit() {}
    /// At game start, for the systems that start enabled.
    virtual void OnEnabled() {}
    /// When the system is disabled.
    virtual void OnDisabled() {}
    /// One tick of work; called only while the system is enabled.
    virtual void Update() = 0;
    /// At the start of each tick while enabled, run by the before-frame system.
    virtual void BeforeFrame() {}

private:
    int runtimeIndex_ = -1;
};

} // namespace sim
