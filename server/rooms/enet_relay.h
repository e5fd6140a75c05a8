#pragma once

#include "server/rooms/relay_host.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>

namespace server {

/// The UDP transport of match inputs. Rooms issue one-time tickets (`Issue`); a peer's first packet carries
/// its ticket, which admits it to its room and slot and is then spent, so no session token ever travels
/// over UDP. Runs its own thread; `Issue` and `Revoke` may be called from any thread.
class EnetRelay {
public:
    EnetRelay(const std::string& address, std::uint16_t port, std::unique_ptr<RelayHost> host);
    ~EnetRelay();
    EnetRelay(const EnetRelay&) = delete;
    EnetRelay& operator=(const EnetRelay&) = delete;

    [[nodiscard]] std::uint16_t Port() const { return port_; }

    /// A fresh ticket that admits one peer to `slot` of `room`.
    std::string Issue(const std::string& room, int slot);
    /// Drops the unspent tickets of `room`.
    void Revoke(const std::string& room);

private:
    struct Admission {
        std::string room;
        int slot = 0;
    };
    struct Impl;

    void Run();

    std::unique_ptr<Impl> impl_;
    std::unique_ptr<RelayHost> host_;
    std::uint16_t port_ = 0;
    std::mutex mutex_;
    std::unordered_map<std::string, Admission> tickets_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

} // namespace server
