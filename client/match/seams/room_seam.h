#pragma once

#include "client/foundation/seam_slot.h"

namespace client {

/// What the match needs of the realtime room it is played in.
class RoomSeam : public SeamSlot<RoomSeam> {
public:
    virtual ~RoomSeam() = default;
    [[nodiscard]] virtual bool IsConnected() const = 0;
    [[nodiscard]] virtual bool InRoom() const = 0;
    [[nodiscard]] virtual bool IsMasterClient() const = 0;
    /// Asks to leave the room; the answer comes later through `InRoom`.
    virtual void LeaveRoom() = 0;
    /// Lets nobody else join the room.
    virtual void CloseRoom() = 0;
};

} // namespace client
