/*
 * Keeps the unspent relay tickets in a map from ticket text to seat and issue time. Issuing adds
 * an entry; spending, revoking and expiring remove entries, so a ticket that is found has not been
 * spent. Callers pass the time in microseconds.
 */
#include "server/rooms/relay_tickets.h"

#include "server/backend/secrets.h"

#include <iterator>

namespace server {

std::string RelayTickets::Issue(const std::string& room, int slot, const std::string& userId, std::int64_t nowUs) {
    auto ticket = RandomHex(16);
    tickets_[ticket] = {{room, slot, userId}, nowUs};
    return ticket;
}

void RelayTickets::Revoke(const std::string& room, const std::string& userId) {
    std::erase_if(tickets_, [&](const auto& entry) {
        return entry.second.seat.room == room && entry.second.seat.userId == userId;
    });
}

void RelayTickets::Revoke(const std::string& room) {
    std::erase_if(tickets_, [&](const auto& entry) { return entry.second.seat.room == room; });
}

void RelayTickets::Expire(std::int64_t nowUs) {
    // A ticket issued at 5,000,000 still admits at 64,999,999 and lapses at 65,000,000.
    std::erase_if(tickets_, [&](const auto& entry) { return nowUs - entry.second.issuedUs >= LifetimeUs; });
}

std::optional<RelayTickets::Seat> RelayTickets::Spend(std::string_view ticket, std::int64_t nowUs) {
    const auto found = tickets_.find(std::string(ticket));
    if (found == tickets_.end()) return std::nullopt;
    auto entry = std::move(found->second);
    // Erased before its age is checked, so one try uses up even a lapsed ticket.
    tickets_.erase(found);
    if (nowUs - entry.issuedUs >= LifetimeUs) return std::nullopt;
    return std::move(entry.seat);
}

} // namespace server
