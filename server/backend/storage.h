#pragma once

#include "platform/online/backend_types.h"
#include "server/backend/database.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace server {

/// Stored objects keep the shapes in which the clients send them.
using online::StorageObject;
using online::StorageObjectId;

/// The player records, one object per field. Values are always stored in the spaced form
/// `{ "value": "text" }`, which the client reads back by dropping its first ten characters and the last one.
/// Clients write only their own client-written fields and read only the public fields of others; the server
/// writes the rest.
///
/// The records asked for are kept in memory whole, a player's every stored field at once. Every write of a record
/// goes through this class, on the one logic strand, and changes or drops what it keeps in the same step, so that
/// a kept field never outlives its change or its delete; a rollback or another process's commit drops them all.
class PlayerRecords {
public:
    static constexpr std::size_t MaxValueBytes = 4096;
    /// Players whose records are kept at most; past this the cache starts again empty. A request may read the
    /// public fields of 256 players who need not exist, and each of those is kept too.
    static constexpr std::size_t MaxCached = 65536;

    explicit PlayerRecords(Database& db);

    /// The client-written fields, the server-written fields and the public ones, in declaration order.
    static const std::vector<std::string>& ClientFields();
    static const std::vector<std::string>& ServerFields();
    [[nodiscard]] static bool IsPublic(std::string_view key);
    [[nodiscard]] static bool IsClientField(std::string_view key);

    /// `{ "value": ` + `text` as a JSON string + ` }`.
    [[nodiscard]] static std::string Jsonify(std::string_view text);

    /// Writes every field of both records at its default; run inside the transaction that creates the user.
    void Seed(std::string_view userId);
    void DeleteUser(std::string_view userId);

    /// A field's text, or none when it is not stored.
    [[nodiscard]] std::optional<std::string> Field(std::string_view userId, std::string_view key);
    [[nodiscard]] std::int64_t IntField(std::string_view userId, std::string_view key);
    [[nodiscard]] bool BoolField(std::string_view userId, std::string_view key);
    /// Server-side write of one field.
    void SetField(std::string_view userId, std::string_view key, std::string_view text);

    /// The objects of `ids` that `callerId` may read and that exist, in the order asked.
    [[nodiscard]] std::vector<StorageObject> Read(std::string_view callerId, const std::vector<StorageObjectId>& ids);
    /// Writes the caller's own client fields atomically; another's collection, a server field or an unreadable
    /// value refuses the whole write. `viewAsAdmin` is stored as false unless `canBeAdmin`. Gives the keys
    /// written.
    std::vector<std::string> Write(std::string_view callerId, const std::vector<StorageObject>& objects);

private:
    /// A stored value and, once asked for, its text.
    struct Stored {
        std::string value;
        std::optional<std::string> text;
    };
    using Record = std::unordered_map<std::string, Stored>;

    /// Every stored field of `userId` (none for a player without records).
    Record& Load(std::string_view userId);

    Database& db_;
    std::unordered_map<std::string, Record> byUser_;
};

} // namespace server
