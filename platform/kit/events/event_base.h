#pragma once

#include <cstdint>

namespace kit {

/// The game object that event handlers may be given alongside an event; opaque to the kit.
class Game;

/// The kit's part of a simulation event. Events of one frame form a chain through `Tail`, newest first; after
/// the tick the kit walks it and hands each event to its class with `Raise`.
class EventBase {
public:
    virtual ~EventBase() = default;

    /// The next older event of the same frame, or null.
    EventBase* Tail = nullptr;
    /// Whether the object came from its class's pool.
    bool Pooled = false;

    /// The kind's number, 0 to the game's kind count minus 1.
    [[nodiscard]] virtual std::int32_t Id() const = 0;
    /// Synced events reach the view only from verified frames.
    [[nodiscard]] virtual bool Synced() const = 0;
    /// A hash of the payload; equal payloads of one kind give equal hashes.
    [[nodiscard]] virtual std::int32_t GetHashCode() const = 0;
    /// Calls the handlers of the event's class.
    virtual void Raise(Game* game) = 0;
    /// Hands the object back to its pool.
    virtual void Release() = 0;
};

} // namespace kit
