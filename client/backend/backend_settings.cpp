/*
 * Turns the profile's configuration file and an optional command-line address into one set of
 * server addresses, then hands them out. Load comes first, as the other steps only read its
 * result. ApplyTo has to run before the facade's first login attempt, because the facade builds
 * its connection once and takes host and port only then.
 */
#include "client/backend/backend_settings.h"

#include "client/backend/backend_singleton.h"
#include "client/backend/game_region.h"
#include "client/backend/remote_config_sdk.h"
#include "client/foundation/config_file.h"
#include "client/foundation/main_thread_task_queue.h"
#include "platform/online/backend_client.h"

#include <charconv>
#include <stdexcept>

namespace client {

// Splits at the last colon, but only when that colon can introduce a port: "[::1]:8080" gives host
// "::1" and port 8080, "::1" stays a whole host with the fallback port, and ":8080" throws because
// no host is left.
BackendSettings::Address BackendSettings::ParseAddress(std::string_view text, int port) {
    Address address;
    address.port = port;
    std::string_view host = text;
    // A bracketed IPv6 address keeps its colons; a bare one has no port.
    const auto close = text.rfind(']');
    const auto colon = text.rfind(':');
    const bool bracketed = !text.empty() && text.front() == '[' && close != text.npos;
    const bool hasPort =
        bracketed ? colon != text.npos && colon > close : colon != text.npos && text.find(':') == colon;
    if (hasPort) {
        host = text.substr(0, colon);
        const std::string_view digits = text.substr(colon + 1);
        int value = 0;
        auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
        // from_chars stops at the first character that is not a digit, so the end check is what
        // refuses "80x"; the range check refuses "0" and "70000".
        if (digits.empty() || error != std::errc() || end != digits.data() + digits.size() || value < 1 ||
            value > 65535)
            throw std::invalid_argument("Not a port: " + std::string(digits));
        address.port = value;
    }
    if (host.size() >= 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
    if (host.empty()) throw std::invalid_argument("No host in " + std::string(text));
    address.host = std::string(host);
    return address;
}

BackendSettings BackendSettings::Load(const std::filesystem::path& profileFolder,
                                      const std::optional<std::string>& serverOption) {
    BackendSettings settings;
    const auto file = profileFolder / FileName;
    if (std::filesystem::exists(file)) {
        ConfigFile config(file);
        config.LoadValues();
        if (auto value = config.GetValue("backend")) settings.backend = ParseAddress(*value);
        // These copies must stay between reading "backend" and reading the other keys: a file that
        // names only the backend then moves all four addresses.
        settings.config = settings.backend;
        settings.regionUS = settings.backend;
        settings.regionSEA = settings.backend;
        if (auto value = config.GetValue("config")) settings.config = ParseAddress(*value);
        if (auto value = config.GetValue("regionUS")) settings.regionUS = ParseAddress(*value);
        if (auto value = config.GetValue("regionSEA")) settings.regionSEA = ParseAddress(*value);
        if (auto value = config.GetValue("serverKey")) settings.serverKey = *value;
        if (auto value = config.GetValue("tls")) settings.tls = *value == "true";
        if (auto value = config.GetValue("caFile")) settings.caFile = *value;
    }
    if (serverOption) {
        // Replaces the addresses only; tls, serverKey and caFile from the file stay in force. The
        // file is read first because tls picks the port for an option without one.
        settings.backend = ParseAddress(*serverOption, settings.tls ? 22222 : 7350);
        settings.config = settings.backend;
        settings.regionUS = settings.backend;
        settings.regionSEA = settings.backend;
    }
    return settings;
}

void BackendSettings::ApplyRegions() const {
    GameRegion::EndpointOf(GameRegion::Tag::US) = {regionUS.host, regionUS.port};
    GameRegion::EndpointOf(GameRegion::Tag::SEA) = {regionSEA.host, regionSEA.port};
}

void BackendSettings::ApplyTo(BackendSingleton& facade) const {
    // With useProduction off the facade takes ipAddress instead of the remote configuration's
    // address, and with useCustomPort on it takes this port instead of choosing one by useSsl.
    facade.useProduction = false;
    facade.ipAddress = backend.host;
    facade.useCustomPort = true;
    facade.port = backend.port;
    facade.useSsl = tls;
    facade.serverKey = serverKey;
    facade.surroundings.caFile = caFile;
}

std::shared_ptr<RemoteConfigSdk> BackendSettings::ConfigService() const {
    online::Endpoint endpoint;
    endpoint.host = config.host;
    endpoint.port = static_cast<std::uint16_t>(config.port);
    endpoint.tls = tls;
    endpoint.caFile = caFile;
    auto client = std::make_shared<online::BackendClient>(endpoint, serverKey, MainThreadTaskQueue::Executor());
    // The lambda shares ownership of the client, which therefore lives as long as the service
    // keeps this function.
    return std::make_shared<RemoteConfigSdk>(
        [client](std::function<void(online::Result<std::string>)> done) { client->FetchConfig(std::move(done)); });
}

} // namespace client
