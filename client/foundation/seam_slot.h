#pragma once

namespace client {

/// The one implementation of a seam interface that a higher layer of the client installed, or null. The lower
/// layer works without any: each caller skips what the missing side would do.
template <class Interface>
class SeamSlot {
public:
    static Interface* Get() { return instance_; }
    /// Installs `implementation` (null removes it); the caller keeps it alive while installed.
    static void Set(Interface* implementation) { instance_ = implementation; }

private:
    SeamSlot() = default;
    friend Interface;
    inline static Interface* instance_ = nullptr;
};

} // namespace client
