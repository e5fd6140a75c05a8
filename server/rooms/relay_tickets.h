#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace server {

/// Where the rooms get the relay tickets of their members, and tell the relay who their master is: the ENet
/// relay, or a stand-in.
class RelayDesk {
public:
    virtual ~RelayDesk() = default;
    /// The relay's UDP port, which the rooms hand out with the tickets.
    [[nodiscard]] virtual std::uint16_t Port() const = 0;
    /// A fresh ticket that admits one peer of `userId` to `slot` of `room`.
    virtual std::string Issue(const std::string& room, int slot, const std::string& userId) = 0;
    /// Drops one unspent ticket (a renewed one).
    virtual void Withdraw(const std::string& ticket) = 0;
    /// Drops the unspent tickets that `userId` holds for `room`: it left the room.
    virtual void Revoke(const std::string& room, const std::string& userId) = 0;
    /// Drops the unspent tickets of `room` and forgets its master.
    virtual void Revoke(const std::string& room) = 0;
    /// The room's master now holds `slot`; only its peer may set the match up.
    virtual void SetMaster(const std::string& room, int slot) = 0;
};

/// The unspent tickets of the relay: each admits one peer of the account it was issued to, to one slot of one
/// room, once, and within a minute. Not safe to share between threads on its own.
class RelayTickets {
public:
    static constexpr std::int64_t LifetimeUs = 60'000'000;

    /// What a ticket admits to.
    struct Seat {
        std::string room;
        int slot = 0;
        std::string userId;
    };

    std::string Issue(const std::string& room, int slot, const std::string& userId, std::int64_t nowUs);
    void Withdraw(const std::string& ticket) { tickets_.erase(ticket); }
    void Revoke(const std::string& room, const std::string& userId);
    void Revoke(const std::string& room);
    /// Forgets the tickets that lapsed unused by `nowUs`.
    void Expire(std::int64_t nowUs);
    /// Spends `ticket`: the seat it admits to, or none when it is unknown, spent, revoked or lapsed.
    std::optional<Seat> Spend(std::string_view ticket, std::int64_t nowUs);
    [[nodiscard]] std::size_t Count() const { return tickets_.size(); }

    /// Whether a peer admitted to `seat` may take its slot from the live peer of `holder` (none when the slot is
    /// free): only the same account comes back to its slot.
    [[nodiscard]] static bool MayTake(const Seat& seat, const std::string* holder) {
        return !holder || *holder == seat.userId;
    }

private:
    struct Entry {
        Seat seat;
        std::int64_t issuedUs = 0;
    };
    std::unordered_map<std::string, Entry> tickets_;
};

} // namespace server
