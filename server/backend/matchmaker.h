#pragma once

#include "server/backend/clock.h"
#include "server/backend/live_hub.h"
#include "server/backend/parties.h"

#include <boost/json.hpp>

#include <list>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace server {

/// Matchmaking: one ticket a party, for the members who can come (the caller and the fellow members on the live
/// socket); the match's player count counts them alone. Parties stay together on team 0 or 1; a match forms when the
/// waiting humans of one game size fill it, or at once when a member asks for an "instant" start, with whoever waits,
/// even alone. A member who asks after the match formed gets the old ticket and no second match. Code 2 tells the
/// ticket's members the ticket, code 3 the match, code 7 the cancellation of a live ticket.
class Matchmaker {
public:
    /// How long a matched ticket answers late requests of its party.
    static constexpr std::int64_t MatchedTicketMs = 60'000;

    Matchmaker(Parties& parties, LiveHub& hub, Clock clock);

    /// Gives `{"ticket":"..."}` or `{"error":n}`.
    boost::json::object Start(const std::string& userId, bool instant, std::int64_t minCount, std::int64_t maxCount);
    /// Cancels the caller's party's live ticket, if any.
    void Stop(const std::string& userId);
    /// A party's roster changed: its live ticket no longer describes it.
    void RosterChanged(const std::string& partyId);
    /// A player left the live socket: the party's live ticket is cancelled, so no match forms around someone
    /// who cannot come. A matched ticket stays, for the stored notification of the match.
    void MemberWentOffline(const std::string& userId);
    /// The players matched into the match `matchId`, whose room bears that name; none for a name that no match
    /// of the last hour was made under.
    [[nodiscard]] std::optional<std::vector<std::string>> MatchPlayers(std::string_view matchId) const;

private:
    struct Ticket {
        std::string id;
        std::string partyId;
        std::vector<std::string> members;
        std::int64_t maxCount = 0;
        bool matched = false;
        std::int64_t matchedAt = 0;
    };

    void TryMatch(std::int64_t maxCount, bool instant);
    void Cancel(const std::string& partyId);

    Parties& parties_;
    LiveHub& hub_;
    Clock clock_;
    /// party id -> ticket
    std::unordered_map<std::string, Ticket> tickets_;
    /// live tickets' parties in arrival order
    std::list<std::string> queue_;
    struct Match {
        std::vector<std::string> players;
        std::int64_t madeAt = 0;
    };
    /// match id -> its players, for the matches of the last hour
    std::unordered_map<std::string, Match> matches_;
};

} // namespace server
