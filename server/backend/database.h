#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace server {

/// A value bound to or read from a statement column.
using DbValue = std::variant<std::monostate, std::int64_t, std::string>;

/// One result row, columns in the order of the query.
struct DbRow {
    std::vector<DbValue> columns;

    [[nodiscard]] std::int64_t Int(std::size_t index) const;
    [[nodiscard]] std::string Text(std::size_t index) const;
};

/// The server's one SQLite database, in write-ahead-log mode with full syncs, so that a write acknowledged
/// to a client survives a killed process. Every statement binds its values; no outside text is ever spliced
/// into SQL. Used from one thread (the server's logic strand).
class Database {
public:
    explicit Database(const std::filesystem::path& file);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    /// Runs `sql` with `values` bound to its "?" in order and gives every row. Throws on any error.
    std::vector<DbRow> Query(std::string_view sql, const std::vector<DbValue>& values = {});
    /// The first row of `Query`, or none.
    std::optional<DbRow> QueryOne(std::string_view sql, const std::vector<DbValue>& values = {});
    /// Runs `sql` and gives the number of rows it changed.
    int Execute(std::string_view sql, const std::vector<DbValue>& values = {});
    /// Runs several statements without values (the schema).
    void ExecuteScript(const char* sql);

    /// Starts an immediate transaction; nested transactions are an error. Within a batch it is a savepoint of
    /// the batch: its rollback undoes only its own writes, and its commit waits for the batch's.
    void Begin();
    void Commit();
    void Rollback();

    /// Opens a batch: everything until `CommitBatch` is one transaction with one sync, so that the writes of
    /// many requests share it. Statements outside a `Begin` in the batch keep their own atomicity.
    void BeginBatch();
    void CommitBatch();
    void RollbackBatch();
    [[nodiscard]] bool InBatch() const { return inBatch_; }

    /// Runs `dropped` whenever what a cache holds of the database may have become wrong: a rollback undid
    /// writes, or another process (an operator's command) committed some. The strand's caches clear on it; what
    /// `dropped` refers to must live as long as the database is used.
    void OnStale(std::function<void()> dropped);
    /// Before a cache answers from memory: outside a transaction, notices another process's commits since
    /// the last look. Inside one there is nothing to notice: its start looked, and it holds the write lock.
    void CheckOtherWriters();

private:
    sqlite3_stmt* Prepare(std::string_view sql);
    void Stale();
    void LookForOtherWriters();

    /// Lets the kept statements be found by a view of their text, without a copy.
    struct TextHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
    };

    sqlite3* db_ = nullptr;
    bool inBatch_ = false;
    bool inTransaction_ = false;
    /// Prepared statements by their text: the server runs the same few dozen again and again.
    std::unordered_map<std::string, sqlite3_stmt*, TextHash, std::equal_to<>> statements_;
    std::vector<std::function<void()>> staleListeners_;
    /// What `PRAGMA data_version` said at the last look; it changes when another connection commits.
    std::int64_t dataVersion_ = -1;
};

/// Runs the enclosing block as one transaction: it commits when `Commit` is called and rolls back when the
/// scope ends without it, so that a grant is either whole or absent.
class Transaction {
public:
    explicit Transaction(Database& db) : db_(db) { db_.Begin(); }
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void Commit();

private:
    Database& db_;
    bool done_ = false;
};

} // namespace server
