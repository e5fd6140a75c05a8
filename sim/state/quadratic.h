#pragma once

#include "platform/kit/fp.h"

#include <boost/describe.hpp>

#include <cstdint>

namespace sim {

/// A quadratic set in assets: (a x + b) x + c.
struct Quadratic {
    kit::FP a;
    kit::FP b;
    kit::FP c;
    [[nodiscard]] constexpr kit::FP evaluate(kit::FP x) const { return (a * x + b) * x + c; }
};

BOOST_DESCRIBE_STRUCT(Quadratic, (), (a, b, c))

/// A physics layer chosen in assets.
struct LayerSelector {
    std::int32_t m_LayerIndex = 0;
    [[nodiscard]] constexpr std::int32_t LayerIndex() const { return m_LayerIndex; }
    /// One bit for the layer; layers wrap at 32.
    [[nodiscard]] constexpr std::int32_t Mask() const {
        return static_cast<std::int32_t>(1u << (static_cast<std::uint32_t>(m_LayerIndex) & 31u));
    }
};

BOOST_DESCRIBE_STRUCT(LayerSelector, (), (m_LayerIndex))

} // namespace sim
