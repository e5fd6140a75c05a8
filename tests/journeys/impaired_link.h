#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

namespace journey {

/// A poor network on loopback: it answers on `listenHost` at the given TCP and UDP ports and carries
/// everything to the same ports of `targetHost`, holding each byte `delay` in each direction and dropping
/// `loss` (0 to 1) of the datagrams either way. TCP is only delayed, as a real stream's losses show up as
/// delay. It runs a thread of its own, stopped with the object.
class ImpairedLink {
public:
    struct Impairment {
        std::chrono::milliseconds delay{0};
        double loss = 0;
    };

    ImpairedLink(const std::string& listenHost, std::string targetHost, const std::vector<std::uint16_t>& tcpPorts,
                 const std::vector<std::uint16_t>& udpPorts, Impairment impairment);
    ~ImpairedLink();
    ImpairedLink(const ImpairedLink&) = delete;
    ImpairedLink& operator=(const ImpairedLink&) = delete;

    /// Datagrams carried and dropped so far, both ways.
    std::uint64_t Carried() const { return carried_; }
    std::uint64_t Dropped() const { return dropped_; }

private:
    struct State;
    void Run(State& state);

    std::atomic<bool> stop_{false};
    std::atomic<std::uint64_t> carried_{0};
    std::atomic<std::uint64_t> dropped_{0};
    State* state_ = nullptr;
    std::thread thread_;
};

} // namespace journey
