#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace sdk {

/// What the game can learn about its memory. The game is native code with no garbage collector, so a
/// collection counter built on this probe stays at zero; the resident size is shown instead.
class HeapProbe {
public:
    virtual ~HeapProbe() = default;
    /// Whether a garbage collector runs at all.
    [[nodiscard]] virtual bool HasGarbageCollector() const = 0;
    /// Collections since the start of the process.
    [[nodiscard]] virtual std::uint64_t Collections() const = 0;
    /// The process's resident memory in bytes, or none when the system does not tell.
    [[nodiscard]] virtual std::optional<std::uint64_t> ResidentBytes() const = 0;
};

/// The probe of this process: no collector, no collections, and the resident size from /proc/self/statm.
class ProcessHeapProbe final : public HeapProbe {
public:
    [[nodiscard]] bool HasGarbageCollector() const override { return false; }
    [[nodiscard]] std::uint64_t Collections() const override { return 0; }
    [[nodiscard]] std::optional<std::uint64_t> ResidentBytes() const override;
};

/// The resident bytes in a /proc/<pid>/statm text (its second field, in pages of `pageBytes`); none when
/// the text is malformed.
std::optional<std::uint64_t> ParseStatmResidentBytes(std::string_view statm, std::uint64_t pageBytes);

} // namespace sdk
