#pragma once

#include <cstddef>
#include <span>

namespace sdk {

/// Random bytes for secrets such as tokens, injected so that tests can fix them.
class RandomSource {
public:
    virtual ~RandomSource() = default;
    /// Fills `bytes`; throws std::system_error when the system has no randomness to give.
    virtual void Fill(std::span<std::byte> bytes) = 0;
};

/// The kernel's cryptographic random generator.
class SystemRandomSource final : public RandomSource {
public:
    void Fill(std::span<std::byte> bytes) override;
};

} // namespace sdk
