#pragma once

#include "sim/state/system_base.h"

#include <functional>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

namespace sim {

/// Per-tick scratch values that live outside frame state and are shared by every frame the process simulates.
/// Each tick must set a value up (`Initialize`) before it reads it; the system at position 5 marks every value
/// not set up, so a value can never carry over from one tick, frame or match into another.
///
/// An instance belongs to whoever allocated it and leaves the process-wide list when it is destroyed, so systems
/// of a finished session leave nothing behind.
class NotSharedBetweenFrames {
public:
    class Janitor {
    public:
        Janitor() { Registry().push_back(this); }
        virtual ~Janitor() { std::erase(Registry(), this); }
        Janitor(const Janitor&) = delete;
        Janitor& operator=(const Janitor&) = delete;
        virtual void MarkNotSetUp() = 0;
    };

    template <class T>
    class Instance final : public Janitor {
    public:
        Instance(T initial, std::function<void(T&)> clear) : data_(std::move(initial)), clear_(std::move(clear)) {}

        /// Marks the value set up for this tick, then empties it.
        void Initialize() {
            hasBeenInitializedThisFrame_ = true;
            if (clear_) clear_(data_);
        }
        /// The value; throws std::logic_error when it was not set up in this tick.
        T& Read() {
            if (!hasBeenInitializedThisFrame_) throw std::logic_error("This data hasn't been initialized this frame");
            return data_;
        }
        void MarkNotSetUp() override { hasBeenInitializedThisFrame_ = false; }

    private:
        bool hasBeenInitializedThisFrame_ = false;
        T data_;
        std::function<void(T&)> clear_;
    };

    template <class T>
    static std::unique_ptr<Instance<T>> Allocate(T initial, std::function<void(T&)> clear) {
        return std::make_unique<Instance<T>>(std::move(initial), std::move(clear));
    }

    /// Marks every live instance not set up, in allocation order.
    static void ClearAll() {
        for (Janitor* janitor : Registry()) janitor->MarkNotSetUp();
    }
    [[nodiscard]] static std::size_t JanitorCount() { return Registry().size(); }

    /// Position 5 of the tick.
    class ClearAllOnEveryFrame final : public SystemBase {
    public:
        void OnInit() override { ClearAll(); }
        void Update() override { ClearAll(); }
    };

private:
    static std::vector<Janitor*>& Registry() {
        static std::vector<Janitor*> janitors;
        return janitors;
    }
};

} // namespace sim
