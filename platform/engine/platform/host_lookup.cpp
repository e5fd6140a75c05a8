/*
 * Runs the system's blocking name lookup on a detached thread and carries the answer back through
 * the executor. ResolveHost returns its task at once; the thread calls LookUp and then posts work
 * that sets either the addresses or the error on the task's source.
 */
#include "platform/engine/platform/host_lookup.h"

#include "platform/engine/tasks/task_source.h"

#include <algorithm>
#include <arpa/inet.h>
#include <netdb.h>
#include <stdexcept>
#include <sys/socket.h>
#include <thread>

namespace engine {

namespace {

/// The numeric addresses of `name`, IPv4 first, each once; throws when there are none.
std::vector<std::string> LookUp(const std::string& name) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    // Naming one socket type keeps the resolver from listing an address once for each type.
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    const int status = getaddrinfo(name.c_str(), nullptr, &hints, &found);
    if (status != 0) throw std::runtime_error("Cannot resolve " + name + ": " + gai_strerror(status));
    std::vector<std::string> v4;
    std::vector<std::string> v6;
    for (addrinfo* entry = found; entry; entry = entry->ai_next) {
        char text[INET6_ADDRSTRLEN] = {};
        if (entry->ai_family == AF_INET) {
            inet_ntop(AF_INET, &reinterpret_cast<sockaddr_in*>(entry->ai_addr)->sin_addr, text, sizeof text);
            // The search drops duplicates and keeps the resolver's order within the family.
            if (std::find(v4.begin(), v4.end(), text) == v4.end()) v4.emplace_back(text);
        } else if (entry->ai_family == AF_INET6) {
            inet_ntop(AF_INET6, &reinterpret_cast<sockaddr_in6*>(entry->ai_addr)->sin6_addr, text, sizeof text);
            if (std::find(v6.begin(), v6.end(), text) == v6.end()) v6.emplace_back(text);
        }
    }
    freeaddrinfo(found);
    v4.insert(v4.end(), v6.begin(), v6.end());
    // v4 holds both families by now, so this throws when neither gave an address.
    if (v4.empty()) throw std::runtime_error("No address for " + name);
    return v4;
}

} // namespace

Task<std::vector<std::string>> ResolveHost(std::string name, kit::Executor mainThread) {
    TaskSource<std::vector<std::string>> source;
    Task<std::vector<std::string>> task = source.GetTask();
    // The thread holds only the source and the executor; the source is finished by the work it posts.
    std::thread([source, name = std::move(name), mainThread = std::move(mainThread)]() {
        std::vector<std::string> addresses;
        std::exception_ptr error;
        // An exception leaving the thread function would end the process, so it is caught here and
        // travels to the main thread as an exception_ptr.
        try {
            addresses = LookUp(name);
        } catch (...) {
            error = std::current_exception();
        }
        // mutable allows the captured addresses to be moved out; in a const closure the move would
        // turn into a copy.
        mainThread([source, addresses = std::move(addresses), error]() mutable {
            if (error) {
                source.SetError(error);
            } else {
                source.SetResult(std::move(addresses));
            }
        });
    }).detach();
    return task;
}

} // namespace engine
