/*
 * Groups waiting parties into matches of one size and remembers who was put in each. Start gives a
 * party its ticket and queues it, TryMatch picks parties from the queue in arrival order, and
 * Cancel is the shared way out for stops, roster changes and lost connections. A party is in the
 * queue exactly while its ticket is unmatched, so code that changes one must change the other. The
 * state is held in memory without a lock.
 */
#include "server/backend/matchmaker.h"

#include "server/backend/secrets.h"

#include <algorithm>

namespace server {

namespace {

/// How long a match's players are remembered for its room.
constexpr std::int64_t MatchMemoryMs = 3'600'000;

} // namespace

Matchmaker::Matchmaker(Parties& parties, LiveHub& hub, Clock clock)
    : parties_(parties), hub_(hub), clock_(std::move(clock)) {}

boost::json::object Matchmaker::Start(const std::string& userId, bool instant, std::int64_t minCount,
                                      std::int64_t maxCount) {
    if (maxCount < 1 || maxCount > 12 || (!instant && (minCount < 1 || minCount > maxCount))) return {{"error", 0}};
    const auto party = parties_.PartyOf(userId);
    // The ticket is for the members who can come: the caller and the others on the live socket.
    std::vector<std::string> members = parties_.Members(party);
    // A party of three with one fellow member offline counts as two here and fits a game of two;
    // the caller stays in even when not online.
    std::erase_if(members, [&](const std::string& member) { return member != userId && !hub_.IsOnline(member); });
    if (static_cast<std::int64_t>(members.size()) > maxCount) return {{"error", 0}};
    if (auto found = tickets_.find(party); found != tickets_.end()) {
        auto& ticket = found->second;
        if (ticket.matched && clock_() - ticket.matchedAt > MatchedTicketMs) {
            tickets_.erase(found);
        } else {
            // A repeated request keeps the old ticket and its game size, whatever size it now
            // names.
            if (!ticket.matched && instant) TryMatch(ticket.maxCount, true);
            return {{"ticket", ticket.id}};
        }
    }
    Ticket ticket{RandomHex(16), party, members, maxCount, false, 0};
    const auto id = ticket.id;
    tickets_[party] = std::move(ticket);
    queue_.push_back(party);
    for (const auto& member : members) hub_.Notify(member, 2, {{"ticket", id}});
    TryMatch(maxCount, instant);
    return {{"ticket", id}};
}

void Matchmaker::TryMatch(std::int64_t maxCount, bool instant) {
    std::vector<std::string> chosen;
    std::int64_t humans = 0;
    for (const auto& party : queue_) {
        const auto& ticket = tickets_.at(party);
        if (ticket.maxCount != maxCount) continue;
        const auto size = static_cast<std::int64_t>(ticket.members.size());
        // A party too large for the open places is passed over, not waited for: at size 4, waiting
        // parties of 3, 2 and 1 give 3 and 1.
        if (humans + size > maxCount) continue;
        chosen.push_back(party);
        humans += size;
        if (humans == maxCount) break;
    }
    if (chosen.empty() || (humans < maxCount && !instant)) return;
    const auto matchId = RandomHex(16);
    // Swept before the new entry is added, whose time is still 0 and could look long expired.
    std::erase_if(matches_, [&](const auto& entry) { return clock_() - entry.second.madeAt > MatchMemoryMs; });
    auto& match = matches_[matchId];
    match.madeAt = clock_();
    for (const auto& party : chosen)
        for (const auto& member : tickets_.at(party).members) match.players.push_back(member);
    std::int64_t teams[2] = {0, 0};
    for (const auto& party : chosen) {
        auto& ticket = tickets_.at(party);
        // Parties of 2, 1 and 1 go to teams 0, 1 and 1, which makes two against two.
        const int team = teams[0] <= teams[1] ? 0 : 1;
        teams[team] += static_cast<std::int64_t>(ticket.members.size());
        ticket.matched = true;
        ticket.matchedAt = clock_();
        queue_.remove(party);
        for (const auto& member : ticket.members)
            hub_.Notify(member, 3, {{"match_id", matchId}, {"team_id", team}, {"player_count", humans}});
    }
}

void Matchmaker::Cancel(const std::string& partyId) {
    auto found = tickets_.find(partyId);
    if (found == tickets_.end()) return;
    const auto ticket = std::move(found->second);
    tickets_.erase(found);
    if (ticket.matched) return;
    queue_.remove(partyId);
    for (const auto& member : ticket.members) hub_.Notify(member, 7, {});
}

void Matchmaker::Stop(const std::string& userId) {
    Cancel(parties_.PartyOf(userId));
}

void Matchmaker::RosterChanged(const std::string& partyId) {
    Cancel(partyId);
}

void Matchmaker::MemberWentOffline(const std::string& userId) {
    for (const auto& [party, ticket] : tickets_) {
        if (ticket.matched || std::find(ticket.members.begin(), ticket.members.end(), userId) == ticket.members.end())
            continue;
        // Cancel erases the entry this key lives in, so it gets a copy, and the loop ends here
        // because its iterator is gone too.
        const std::string cancelled = party;
        Cancel(cancelled);
        return;
    }
}

std::optional<std::vector<std::string>> Matchmaker::MatchPlayers(std::string_view matchId) const {
    const auto found = matches_.find(std::string(matchId));
    // Age is tested here as well, since old matches are swept only when a new one forms.
    if (found == matches_.end() || clock_() - found->second.madeAt > MatchMemoryMs) return std::nullopt;
    return found->second.players;
}

} // namespace server
