#include "platform/engine/platform/host_lookup.h"

#include "platform/engine/tasks/task_source.h"

#include <algorithm>
#include <arpa/inet.h>
#include <netdb.h>
#include <stdexcept>
#include <sys/socket.h>
#include <thread>

namespace engine {

Task<std::vector<std::string>> ResolveHost(std::string name) {
    TaskSource<std::vector<std::string>> source;
    Task<std::vector<std::string>> task = source.GetTask();
    // The thread holds only the source, whose completion is dropped once the world is gone.
    std::thread([source, name = std::move(name)]() mutable {
        addrinfo hints{};
        hints.ai_family = AF_UNSPEC;
        hints.ai_socktype = SOCK_STREAM;
        addrinfo* found = nullptr;
        const int status = getaddrinfo(name.c_str(), nullptr, &hints, &found);
        if (status != 0) {
            source.SetError(
                std::make_exception_ptr(std::runtime_error("Cannot resolve " + name + ": " + gai_strerror(status))));
            return;
        }
        std::vector<std::string> v4;
        std::vector<std::string> v6;
        for (addrinfo* entry = found; entry; entry = entry->ai_next) {
            char text[INET6_ADDRSTRLEN] = {};
            if (entry->ai_family == AF_INET) {
                inet_ntop(AF_INET, &reinterpret_cast<sockaddr_in*>(entry->ai_addr)->sin_addr, text, sizeof text);
                if (std::find(v4.begin(), v4.end(), text) == v4.end()) v4.emplace_back(text);
            } else if (entry->ai_family == AF_INET6) {
                inet_ntop(AF_INET6, &reinterpret_cast<sockaddr_in6*>(entry->ai_addr)->sin6_addr, text, sizeof text);
                if (std::find(v6.begin(), v6.end(), text) == v6.end()) v6.emplace_back(text);
            }
        }
        freeaddrinfo(found);
        v4.insert(v4.end(), v6.begin(), v6.end());
        if (v4.empty()) {
            source.SetError(std::make_exception_ptr(std::runtime_error("No address for " + name)));
        } else {
            source.SetResult(std::move(v4));
        }
    }).detach();
    return task;
}

} // namespace engine
