#pragma once

#include "server/backend/clock.h"
#include "server/rooms/relay_host.h"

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

/// The UDP transport of match inputs. Rooms issue one-time tickets (`Issue`); a peer's first packet, on the
/// control channel, carries its ticket, which admits it to its room and slot and is then spent, so no session
/// token ever travels over UDP. Then the control channel carries the match set-up, taken only from the room's
/// master (`SetMaster`), and the datagram channel the relay's datagrams. Runs its own thread, which also keeps
/// the relay's clock; `Issue`, `Revoke` and `SetMaster` may be called from any thread.
class EnetRelay {
public:
    /// `clockMicroseconds` is the monotonic clock that paces the relay.
    EnetRelay(const std::string& address, std::uint16_t port, std::unique_ptr<RelayHost> host,
              std::function<std::int64_t()> clockMicroseconds = MonotonicNowUs);
    ~EnetRelay();
    EnetRelay(const EnetRelay&) = delete;
    EnetRelay& operator=(const EnetRelay&) = delete;

    [[nodiscard]] std::uint16_t Port() const { return port_; }

    /// A fresh ticket that admits one peer to `slot` of `room`.
    std::string Issue(const std::string& room, int slot);
    /// Drops the unspent tickets of `room` and forgets its master.
    void Revoke(const std::string& room);
    /// The room's master now holds `slot`; only its peer may set the match up.
    void SetMaster(const std::string& room, int slot);

private:
    struct Admission {
        std::string room;
        int slot = 0;
    };
    struct Impl;

    void Run();
    void Handle(_ENetEvent& event);
    void Admit(_ENetEvent& event);
    void Receive(_ENetEvent& event);
    void Disconnected(_ENetEvent& event);

    std::unique_ptr<Impl> impl_;
    std::unique_ptr<RelayHost> host_;
    std::function<std::int64_t()> clock_;
    std::uint16_t port_ = 0;
    std::mutex mutex_;
    std::unordered_map<std::string, Admission> tickets_;
    std::unordered_map<std::string, int> masters_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

} // namespace server
