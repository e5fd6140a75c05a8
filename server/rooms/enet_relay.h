#pragma once

#include "server/backend/clock.h"
#include "server/rooms/relay_host.h"
#include "server/rooms/relay_tickets.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>

struct _ENetEvent;

namespace server {

/// The UDP transport of match inputs. Rooms issue one-time tickets (`Issue`) to the accounts that hold their
/// seats; a peer's first packet, on the control channel, carries its ticket, which admits it to its room and slot
/// and is then spent, so no session token ever travels over UDP. A ticket lapses when its holder leaves the room
/// and a minute after it was issued if unused, and never displaces a live peer of another account from its slot;
/// a peer of the same account takes its slot back. A peer that shows no valid ticket within a few seconds is
/// dropped, and one address holds a bounded number of places. Then the control channel carries the match set-up,
/// taken only from the room's master (`SetMaster`), and the datagram channel the relay's datagrams. Runs its own
/// thread, which also keeps the relay's clock; `Issue`, `Withdraw`, `Revoke` and `SetMaster` may be called from
/// any thread.
class EnetRelay final : public RelayDesk {
public:
    /// Places of the relay in all, the most that one address may hold by default, how long an unused ticket
    /// admits, and how long a peer may take to show its ticket.
    static constexpr std::size_t Places = 1024;
    static constexpr std::size_t DefaultPlacesPerAddress = 32;
    static constexpr std::int64_t TicketDeadlineUs = 5'000'000;

    /// `clockMicroseconds` is the monotonic clock that paces the relay.
    EnetRelay(const std::string& address, std::uint16_t port, std::unique_ptr<RelayHost> host,
              std::function<std::int64_t()> clockMicroseconds = MonotonicNowUs,
              std::size_t placesPerAddress = DefaultPlacesPerAddress);
    ~EnetRelay() override;
    EnetRelay(const EnetRelay&) = delete;
    EnetRelay& operator=(const EnetRelay&) = delete;

    [[nodiscard]] std::uint16_t Port() const override { return port_; }
    std::string Issue(const std::string& room, int slot, const std::string& userId) override;
    void Withdraw(const std::string& ticket) override;
    void Revoke(const std::string& room, const std::string& userId) override;
    void Revoke(const std::string& room) override;
    void SetMaster(const std::string& room, int slot) override;

private:
    struct Impl;

    void Run();
    void Handle(_ENetEvent& event);
    void Admit(_ENetEvent& event);
    void Receive(_ENetEvent& event);
    void Disconnected(_ENetEvent& event);
    /// Drops the peers that have not shown a ticket in time, and forgets the tickets that lapsed unused.
    void Sweep(std::int64_t nowUs);

    std::unique_ptr<Impl> impl_;
    std::unique_ptr<RelayHost> host_;
    std::function<std::int64_t()> clock_;
    std::uint16_t port_ = 0;
    std::int64_t lastSweepUs_ = 0;
    std::mutex mutex_;
    RelayTickets tickets_;
    std::unordered_map<std::string, int> masters_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

} // namespace server
