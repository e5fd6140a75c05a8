/*
 * Runs one shared io_context on its own thread until process exit.
 */
#include "platform/online/io_service.h"

#include <boost/asio/executor_work_guard.hpp>

namespace online {

namespace {

using Guard = boost::asio::executor_work_guard<boost::asio::io_context::executor_type>;

} // namespace

IoService& IoService::Shared() {
    static IoService service;
    return service;
}

// The guard exists before the thread starts, since run() returns at once on a context without
// work.
IoService::IoService()
    : guard_(new Guard(io_.get_executor()), [](void* guard) { delete static_cast<Guard*>(guard); }),
      thread_([this] { io_.run(); }) {}

IoService::~IoService() {
    guard_.reset();
    io_.stop();
    if (thread_.joinable()) thread_.join();
}

} // namespace online
