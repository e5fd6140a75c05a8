#pragma once

#include "platform/engine/scene/component.h"
#include "platform/engine/widgets/text.h"

#include <boost/describe.hpp>

#include <cstdint>

namespace client {

/// The room's bot-count stepper: a count within [min, max] shown as "{0}/{1} bots", with + and - buttons that
/// mark it as changed by hand.
class Botcount : public engine::Component {
public:
    engine::Handle<engine::Text> label;
    BOOST_DESCRIBE_CLASS(Botcount, (), (label, Increment, Decrement), (), ())

    void SetMax(std::int32_t value);
    void SetMin(std::int32_t value);
    void SetCount(std::int32_t value);
    std::int32_t Count() const { return count_; }
    std::int32_t Min() const { return min_; }
    std::int32_t Max() const { return max_; }
    bool HasBeenManuallyChanged() const { return manual_; }
    void Reset();
    void Increment();
    void Decrement();

protected:
    void Update() override;

private:
    std::int32_t min_ = 0;
    std::int32_t max_ = 1000;
    std::int32_t count_ = 0;
    bool manual_ = false;
};

} // namespace client
