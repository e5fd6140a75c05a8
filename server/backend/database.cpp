/*
 * Runs SQL over one SQLite connection and tells listeners when what they keep from it may be out
 * of date. Query does the work for prepared statements: it fetches a kept one, binds, steps
 * through the rows and resets it; QueryOne and Execute build on it. A batch is one SQLite
 * transaction, and a transaction begun inside it is a savepoint, so one request can be undone
 * without losing the others. Listeners run on a rollback and when another connection has
 * committed.
 */
#include "server/backend/database.h"

#include <spdlog/spdlog.h>
#include <sqlite3.h>

#include <stdexcept>
#include <unordered_map>

namespace server {

// Null reads as 0 and text is converted, so "12" gives 12; text that does not start with a number
// throws, as does an index past the last column.
std::int64_t DbRow::Int(std::size_t index) const {
    const auto& value = columns.at(index);
    if (const auto* number = std::get_if<std::int64_t>(&value)) return *number;
    if (const auto* text = std::get_if<std::string>(&value)) return std::stoll(*text);
    return 0;
}

std::string DbRow::Text(std::size_t index) const {
    const auto& value = columns.at(index);
    if (const auto* text = std::get_if<std::string>(&value)) return *text;
    if (const auto* number = std::get_if<std::int64_t>(&value)) return std::to_string(*number);
    return {};
}

Database::Database(const std::filesystem::path& file) {
    // NOMUTEX leaves out SQLite's own locking, so two threads must not use this connection at the
    // same time.
    if (sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK) {
        // SQLite can hand back a handle even when opening fails. It carries the message, which is
        // copied before the close frees it.
        std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        throw std::runtime_error("Cannot open database " + file.string() + ": " + message);
    }
    // Set first, so that the statements below already wait up to 5 seconds for a lock held by
    // another connection.
    sqlite3_busy_timeout(db_, 5000);
    ExecuteScript("PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL; PRAGMA foreign_keys=ON;");
    LookForOtherWriters();
}

Database::~Database() {
    // Statements go before the connection, because sqlite3_close refuses to close while any is
    // left.
    for (auto& [sql, statement] : statements_) sqlite3_finalize(statement);
    sqlite3_close(db_);
}

// Statements are kept by their SQL text until the database closes, so values belong in bound
// parameters: text with values written into it would add a new entry each time. Only the first
// statement of a text is compiled; several at once need ExecuteScript.
sqlite3_stmt* Database::Prepare(std::string_view sql) {
    if (auto found = statements_.find(sql); found != statements_.end()) return found->second;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db_, sql.data(), static_cast<int>(sql.size()), &statement, nullptr) != SQLITE_OK)
        throw std::runtime_error(std::string("SQL error: ") + sqlite3_errmsg(db_));
    statements_.emplace(std::string(sql), statement);
    return statement;
}

namespace {

// SQLite counts parameters from 1, so values[0] goes to index 1. SQLITE_TRANSIENT makes SQLite
// copy the text, so it need not outlive this call.
void Bind(sqlite3* db, sqlite3_stmt* statement, const std::vector<DbValue>& values) {
    for (std::size_t i = 0; i < values.size(); ++i) {
        const int index = static_cast<int>(i) + 1;
        int rc = SQLITE_OK;
        if (const auto* number = std::get_if<std::int64_t>(&values[i]))
            rc = sqlite3_bind_int64(statement, index, *number);
        else if (const auto* text = std::get_if<std::string>(&values[i]))
            rc = sqlite3_bind_text(statement, index, text->data(), static_cast<int>(text->size()), SQLITE_TRANSIENT);
        else
            rc = sqlite3_bind_null(statement, index);
        if (rc != SQLITE_OK) throw std::runtime_error(std::string("SQL bind error: ") + sqlite3_errmsg(db));
    }
}

DbValue Column(sqlite3_stmt* statement, int index) {
    switch (sqlite3_column_type(statement, index)) {
    case SQLITE_INTEGER:
        return static_cast<std::int64_t>(sqlite3_column_int64(statement, index));
    case SQLITE_NULL:
        return std::monostate{};
    default: {
        // The text must be fetched before the byte count, since fetching may convert the value and
        // change its length. Floating-point values and blobs also come out as strings here.
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, index));
        return std::string(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(statement, index)));
    }
    }
}

/// Leaves a kept statement ready for its next use.
struct StatementGuard {
    sqlite3_stmt* statement;
    ~StatementGuard() {
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
    }
};

} // namespace

std::vector<DbRow> Database::Query(std::string_view sql, const std::vector<DbValue>& values) {
    // Resets the statement on a throw as well, so a failed query does not leave it busy for the
    // next caller.
    StatementGuard guard{Prepare(sql)};
    Bind(db_, guard.statement, values);
    std::vector<DbRow> rows;
    for (;;) {
        const int rc = sqlite3_step(guard.statement);
        if (rc == SQLITE_DONE) break;
        if (rc != SQLITE_ROW) throw std::runtime_error(std::string("SQL error: ") + sqlite3_errmsg(db_));
        DbRow row;
        const int count = sqlite3_column_count(guard.statement);
        for (int c = 0; c < count; ++c) row.columns.push_back(Column(guard.statement, c));
        rows.push_back(std::move(row));
    }
    return rows;
}

std::optional<DbRow> Database::QueryOne(std::string_view sql, const std::vector<DbValue>& values) {
    auto rows = Query(sql, values);
    if (rows.empty()) return std::nullopt;
    return std::move(rows.front());
}

int Database::Execute(std::string_view sql, const std::vector<DbValue>& values) {
    Query(sql, values);
    // Counts the rows of the latest INSERT, UPDATE or DELETE; after another kind of statement the
    // number is still that of the earlier one.
    return sqlite3_changes(db_);
}

void Database::ExecuteScript(const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        std::string message = error ? error : "unknown";
        sqlite3_free(error);
        throw std::runtime_error("SQL error: " + message);
    }
}

void Database::OnStale(std::function<void()> dropped) {
    staleListeners_.push_back(std::move(dropped));
}

void Database::Stale() {
    for (auto& dropped : staleListeners_) dropped();
}

// SQLite's data_version changes when another connection commits, not on this one's own commits. A
// failed read stores -1, so the next good read differs and calls the listeners once more.
void Database::LookForOtherWriters() {
    std::int64_t version = -1;
    try {
        version = Query("PRAGMA data_version").at(0).Int(0);
    } catch (const std::exception& error) {
        spdlog::error("The database's version could not be read: {}", error.what());
    }
    // A version that could not be read counts as changed.
    if (version != dataVersion_ || version == -1) Stale();
    dataVersion_ = version;
}

void Database::CheckOtherWriters() {
    // An open transaction or batch holds the write lock, so no other connection can commit
    // meanwhile.
    if (!inBatch_ && !inTransaction_) LookForOtherWriters();
}

void Database::Begin() {
    if (inTransaction_) throw std::logic_error("A transaction is already open");
    // IMMEDIATE takes the write lock at once, so the version check below sees every earlier commit
    // and none can follow it. In a batch the lock is already held and the check done.
    ExecuteScript(inBatch_ ? "SAVEPOINT request" : "BEGIN IMMEDIATE");
    inTransaction_ = true;
    if (!inBatch_) LookForOtherWriters();
}
void Database::Commit() {
    ExecuteScript(inBatch_ ? "RELEASE request" : "COMMIT");
    inTransaction_ = false;
}
void Database::Rollback() {
    inTransaction_ = false;
    // Listeners are told before the SQL runs, so they hear of it even when the rollback throws.
    Stale();
    // ROLLBACK TO undoes the changes but keeps the savepoint, which RELEASE then removes.
    ExecuteScript(inBatch_ ? "ROLLBACK TO request; RELEASE request" : "ROLLBACK");
}

void Database::BeginBatch() {
    if (inBatch_ || inTransaction_) throw std::logic_error("A batch cannot start inside a transaction");
    ExecuteScript("BEGIN IMMEDIATE");
    inBatch_ = true;
    LookForOtherWriters();
}
void Database::CommitBatch() {
    if (!inBatch_) return;
    // A request that left its savepoint open (it threw past its guard) is undone, not committed half.
    if (inTransaction_) Rollback();
    ExecuteScript("COMMIT");
    inBatch_ = false;
}
void Database::RollbackBatch() {
    inBatch_ = false;
    inTransaction_ = false;
    Stale();
    // SQLite may have ended the transaction itself after a serious error; autocommit is then on
    // again and a ROLLBACK would fail.
    if (!sqlite3_get_autocommit(db_)) ExecuteScript("ROLLBACK");
}

Transaction::~Transaction() {
    if (done_) return;
    // An exception leaving a destructor would end the program, so a failure is only logged.
    try {
        db_.Rollback();
    } catch (const std::exception& error) {
        spdlog::error("A transaction could not be rolled back: {}", error.what());
    }
}

void Transaction::Commit() {
    db_.Commit();
    // Set only after the commit succeeded, so when it throws the destructor still rolls back.
    done_ = true;
}

} // namespace server
