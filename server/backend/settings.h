#pragma once

#include "server/backend/limits.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace server {

/// What the operator gives on the command line.
struct ServerOptions {
    std::filesystem::path dataDir;
    std::string listen = "127.0.0.1";
    /// None picks the standard port (22222 with TLS, else 7350); 0 lets the system choose.
    std::optional<std::uint16_t> port;
    /// 0 lets the system choose the relay's UDP port; the room tells clients which one.
    std::uint16_t relayPort = 0;
    std::optional<std::filesystem::path> certificate;
    std::optional<std::filesystem::path> privateKey;
    /// The progression catalogue to serve; none reads `catalogue.json` of the data folder.
    std::optional<std::filesystem::path> catalogue;
    /// The most places of the input relay that one address may hold at once.
    std::size_t relayPlacesPerAddress = 32;
    /// The most room sockets of one address that have not authenticated yet.
    std::size_t roomSocketsPerAddress = 16;
    /// What one address, connection or account may do.
    Limits limits;
    /// Network threads; 0 takes one per core, up to 8.
    int threads = 0;
};

/// Makes the data folder and everything in it private to the server's user: the folder 0700, its files 0600,
/// also when they exist already. The database's write-ahead and shared-memory files take the database's mode
/// when they are made. Throws when the folder cannot be made or changed.
void SecureDataFolder(const std::filesystem::path& dataDir);

/// The secrets of one server, generated into its data folder at first start (mode 0600) and read from it
/// afterwards: the key that game clients present (`server.key`), the key that signs session tokens
/// (`token.secret`) and the key of the stored device-id hashes (`device.key`).
struct ServerSecrets {
    std::string serverKey;
    std::string tokenSecret;
    /// Keys the stored hashes of device ids (`device.key`); never rotated, or every device loses its account.
    std::string deviceKey;

    /// Reads both files, creating any that is missing. Throws when the folder cannot be used.
    static ServerSecrets LoadOrCreate(const std::filesystem::path& dataDir);
};

} // namespace server
