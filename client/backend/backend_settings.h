#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace client {

class BackendSingleton;
class RemoteConfigSdk;

/// Where the backend, the remote configuration and the two regions' endpoints are, and the key that the
/// backend requires from its game clients. Read from the profile's "backend.cfg" (key=value lines: backend,
/// config, regionUS and regionSEA as HOST[:PORT], serverKey, tls and caFile), then `--server HOST[:PORT]`
/// moves all four to one server. By default all are the local server.
struct BackendSettings {
    struct Address {
        std::string host = "127.0.0.1";
        int port = 7350;
    };

    static constexpr const char* FileName = "backend.cfg";

    Address backend;
    Address config;
    Address regionUS;
    Address regionSEA;
    std::string serverKey;
    bool tls = false;
    std::optional<std::string> caFile;

    /// Reads `profileFolder`/backend.cfg when it exists, then applies `serverOption`. Throws
    /// std::invalid_argument for an address that is not HOST[:PORT].
    static BackendSettings Load(const std::filesystem::path& profileFolder,
                                const std::optional<std::string>& serverOption = std::nullopt);
    /// Reads HOST[:PORT]; a missing port keeps `port`.
    static Address ParseAddress(std::string_view text, int port = 7350);
    /// Hands the region endpoints to the game region.
    void ApplyRegions() const;
    /// Points the backend facade at the backend, with the server key.
    void ApplyTo(BackendSingleton& facade) const;
    /// The remote-configuration service of the configured server.
    std::shared_ptr<RemoteConfigSdk> ConfigService() const;
};

} // namespace client
