#pragma once

#include <boost/asio/io_context.hpp>

#include <memory>
#include <thread>

namespace online {

/// The one io thread of the process: every connection of every client library runs on it, so a thousand
/// connections cost one thread. Started on first use, stopped at exit.
class IoService {
public:
    static IoService& Shared();

    boost::asio::io_context& Context() { return io_; }

    ~IoService();
    IoService(const IoService&) = delete;
    IoService& operator=(const IoService&) = delete;

private:
    IoService();

    boost::asio::io_context io_;
    std::unique_ptr<void, void (*)(void*)> guard_;
    std::thread thread_;
};

} // namespace online
