/*
 * Makes the server's data folder private and loads the three secrets kept in it. LoadOrCreate
 * secures the folder first, then reads each secret file or, where it is missing, creates it with a
 * fresh random value. Later starts therefore return the values of the first one.
 */
#include "server/backend/settings.h"

#include "server/backend/secrets.h"

#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <unistd.h>

namespace server {

namespace {

std::string Trimmed(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) text.pop_back();
    return text;
}

std::string ReadOrCreateSecret(const std::filesystem::path& file, const std::string& fresh) {
    if (std::filesystem::exists(file)) {
        std::ifstream in(file);
        std::stringstream text;
        text << in.rdbuf();
        auto value = Trimmed(text.str());
        // An empty file stops the start and is not refilled, since a new key would not match what
        // the old one signed or hashed.
        if (value.empty()) throw std::runtime_error("The secret file " + file.string() + " is empty");
        return value;
    }
    // O_EXCL makes the call fail if the file has appeared since the test above, so an existing
    // secret is not overwritten. The mode applies from creation on.
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    if (fd < 0) throw std::runtime_error("Cannot create " + file.string());
    const std::string line = fresh + "\n";
    const bool written = ::write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size());
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    // The value is handed out only once it is written in full and synced.
    if (!written || !synced) throw std::runtime_error("Cannot write " + file.string());
    return fresh;
}

std::string LowercaseLetters(std::size_t count) {
    const auto hex = RandomHex(count);
    std::string key;
    for (std::size_t i = 0; i < count; ++i) {
        // Two hex digits make one letter: `1b` is 27, 27 % 26 is 1, which gives `b`.
        const int value = std::stoi(hex.substr(i * 2, 2), nullptr, 16);
        key.push_back(static_cast<char>('a' + value % 26));
    }
    return key;
}

} // namespace

void SecureDataFolder(const std::filesystem::path& dataDir) {
    namespace fs = std::filesystem;
    fs::create_directories(dataDir);
    fs::permissions(dataDir, fs::perms::owner_all, fs::perm_options::replace);
    for (const auto& entry : fs::directory_iterator(dataDir)) {
        // Changing permissions follows a link and would alter its target, which may lie outside
        // the folder.
        if (entry.is_symlink()) continue;
        if (entry.is_directory())
            fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::replace);
        else if (entry.is_regular_file())
            fs::permissions(entry.path(), fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::replace);
    }
    // SQLite gives the journal files the database's own mode; a database made here starts private.
    const auto database = dataDir / "skirlane.db";
    if (!fs::exists(database)) {
        const int fd = ::open(database.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
        if (fd >= 0) ::close(fd);
    }
}

ServerSecrets ServerSecrets::LoadOrCreate(const std::filesystem::path& dataDir) {
    SecureDataFolder(dataDir);
    ServerSecrets secrets;
    // A fresh value is generated on every start but used only when the file is missing.
    secrets.serverKey = ReadOrCreateSecret(dataDir / "server.key", LowercaseLetters(10));
    secrets.tokenSecret = ReadOrCreateSecret(dataDir / "token.secret", RandomHex(32));
    secrets.deviceKey = ReadOrCreateSecret(dataDir / "device.key", RandomHex(32));
    return secrets;
}

} // namespace server
