/*
 * Keeps a user's typed values in a SQLite database, one row per (key, name) pair compared without
 * case. UserStore::ForThisThread gives each thread its own connection to user.db under UserRoot,
 * reopening it when that path changes or after a fork. Database opens the file with private
 * permissions, switches to WAL with full sync and creates the table. It then prepares three
 * statements that Read, Write and Remove reuse through Statement::Use. Each access runs inside
 * inTransaction, which rolls back on any exception and repeats the whole transaction while SQLite
 * reports the database busy or locked.
 */
#include "kvutil/userstore.h"

#include "kvutil/registrykey.h"
#include "kvutil/userroot.h"

#include <chrono>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <thread>
#include <type_traits>
#include <unistd.h>

namespace kvutil {
namespace {

// Set through sqlite3_busy_timeout: how long one SQLite call waits on another connection's lock
// before reporting busy.
constexpr int kBusyTimeoutMs = 5000;
// After the busy timeout a whole transaction is tried again this often before giving up.
constexpr int kTransactionAttempts = 20;

// Numbers kept in the database; they must never change. They follow StoredValue's alternatives.
enum StoredType : int { kBoolean = 0, kLong = 1, kString = 2, kBytes = 3 };
// Write stores value.index() directly as the type number, so this ties the enum to the variant:
// reordering StoredValue fails to compile instead of mislabelling stored rows.
static_assert(std::is_same_v<std::variant_alternative_t<kBoolean, StoredValue>, bool> &&
              std::is_same_v<std::variant_alternative_t<kLong, StoredValue>, std::int32_t> &&
              std::is_same_v<std::variant_alternative_t<kString, StoredValue>, std::string> &&
              std::is_same_v<std::variant_alternative_t<kBytes, StoredValue>, std::vector<std::uint8_t>>);

// Extended result codes keep the primary code in the low byte; for example, SQLITE_BUSY_SNAPSHOT
// is 517, and 517 & 0xff is 5, SQLITE_BUSY.
bool isBusy(const ExceptionRegistry& error) {
    const long primary = error.GetCode() & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

[[noreturn]] void fail(sqlite3* db, int rc, const char* doing) {
    // With a connection, the extended code and the message describe its last error; without one
    // only rc and its generic text are available.
    const int code = db != nullptr ? sqlite3_extended_errcode(db) : rc;
    KV_THROW(ExceptionRegistry, code,
             std::string("per-user store: cannot ") + doing + ": " +
                 (db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc)));
}

// Runs `attempt` again, a little later each time, while another process holds the database.
template <class Attempt>
auto retryWhileBusy(Attempt&& attempt) {
    // Each round is one attempt. After a busy failure in round n it sleeps 10n ms, so the 20
    // rounds sleep at most 10 + 20 + ... + 190 = 1900 ms in total, besides each round's own busy
    // timeout.
    for (int round = 1;; ++round) {
        try {
            return attempt();
        } catch (const ExceptionRegistry& error) {
            // Errors other than busy or locked, and exceptions other than ExceptionRegistry, pass
            // through at once without a retry.
            if (!isBusy(error) || round == kTransactionAttempts) {
                throw;
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10 * round));
    }
}

void check(sqlite3* db, int rc, const char* doing) {
    // SQLITE_DONE and SQLITE_ROW are success results of sqlite3_step, so one check serves stepping
    // as well as preparing and binding.
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) {
        fail(db, rc, doing);
    }
}

// A prepared statement that is reset and unbound whenever a use of it ends.
class Statement {
public:
    Statement(sqlite3* db, const char* sql) : db_(db) {
        check(db, sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt_, nullptr), "prepare a statement");
    }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement() { sqlite3_finalize(stmt_); }

    // Borrows the statement for one execution; because the destructor resets it, a SELECT left
    // unfinished after its first row releases its hold before the next use.
    class Use {
    public:
        explicit Use(Statement& owner) : owner_(owner) {}
        Use(const Use&) = delete;
        Use& operator=(const Use&) = delete;
        ~Use() {
            sqlite3_reset(owner_.stmt_);
            sqlite3_clear_bindings(owner_.stmt_);
        }
        Use& text(int index, std::string_view value) {
            bindChecked(
                sqlite3_bind_text64(owner_.stmt_, index, value.data(), value.size(), SQLITE_TRANSIENT, SQLITE_UTF8));
            return *this;
        }
        Use& integer(int index, sqlite3_int64 value) {
            bindChecked(sqlite3_bind_int64(owner_.stmt_, index, value));
            return *this;
        }
        // An empty vector's data() may be null, which SQLite would bind as SQL NULL; a literal's
        // address with length 0 is never null.
        Use& blob(int index, const std::vector<std::uint8_t>& value) {
            // A zero-length blob still binds as a blob, never as NULL.
            bindChecked(sqlite3_bind_blob64(owner_.stmt_, index,
                                            value.empty() ? static_cast<const void*>("") : value.data(), value.size(),
                                            SQLITE_TRANSIENT));
            return *this;
        }
        // Answers true while rows come.
        bool step() {
            // check throws on errors, so a false result here means SQLITE_DONE.
            const int rc = sqlite3_step(owner_.stmt_);
            check(owner_.db_, rc, "run a statement");
            return rc == SQLITE_ROW;
        }
        sqlite3_stmt* row() const { return owner_.stmt_; }

    private:
        void bindChecked(int rc) { check(owner_.db_, rc, "bind a parameter"); }
        Statement& owner_;
    };

    Use use() { return Use(*this); }

private:
    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
};

void execute(sqlite3* db, const char* sql, const char* doing) {
    check(db, sqlite3_exec(db, sql, nullptr, nullptr, nullptr), doing);
}

// Runs `work` inside a transaction; when another process holds the database past the busy
// timeout the whole transaction starts again, so concurrent writers all succeed.
template <class Work>
auto inTransaction(sqlite3* db, const char* begin, Work&& work) {
    // A retry runs BEGIN and all of `work` again, so `work` must give the same outcome when
    // repeated after a rollback.
    return retryWhileBusy([&] {
        execute(db, begin, "begin a transaction");
        try {
            auto result = work();
            execute(db, "COMMIT", "commit");
            return result;
        } catch (...) {
            // The ROLLBACK result is ignored so that the original exception is the one rethrown;
            // if BEGIN itself failed, execute throws before this try and no rollback is sent.
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            throw;
        }
    });
}

// Columns are 0 type, 1 number and 2 data. Booleans and longs come from number, and strings and
// byte blocks come from data.
StoredValue readRow(sqlite3_stmt* row) {
    switch (sqlite3_column_int(row, 0)) {
    case kBoolean: return sqlite3_column_int64(row, 1) != 0;
    case kLong: return static_cast<std::int32_t>(sqlite3_column_int64(row, 1));
    case kString: {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, 2));
        // Asking for the text before its byte count gives the length of that text; using the
        // length keeps embedded NUL bytes, and a NULL column yields "".
        return std::string(text != nullptr ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(row, 2)));
    }
    case kBytes: {
        const auto* bytes = static_cast<const std::uint8_t*>(sqlite3_column_blob(row, 2));
        // A zero-length blob gives a null pointer, and null plus 0 builds an empty vector.
        return std::vector<std::uint8_t>(bytes, bytes + sqlite3_column_bytes(row, 2));
    }
    // An unknown type number throws with SQLITE_CORRUPT, which isBusy does not match, so it is
    // never retried.
    default: KV_THROW(ExceptionRegistry, SQLITE_CORRUPT, "per-user store: a value has an unknown type");
    }
}

// The store holds what one user chose and found (addresses, recipients, preferences): it is
// created readable by that user alone, and a store an earlier version left readable by others is
// made private. SQLite gives its journal files the mode of the database.
void makePrivate(const std::string& path, int create) {
    // O_NOFOLLOW refuses a symbolic link as the last path component, and O_NONBLOCK keeps the open
    // from blocking on a FIFO. Only the main file is passed O_CREAT, and 0600 applies only when it
    // is created.
    const int fd = ::open(path.c_str(), O_RDONLY | create | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
    if (fd < 0) {
        return; // missing journals are fine; sqlite3_open_v2 reports why a database cannot be opened
    }
    struct stat status {};
    // Only a regular file owned by this user with any group or other bit set is changed; for
    // example, st_mode 0100644 & 0700 gives 0600.
    if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && status.st_uid == ::geteuid() &&
        (status.st_mode & 077) != 0) {
        ::fchmod(fd, status.st_mode & 0700);
    }
    ::close(fd);
}

} // namespace

struct UserStore::Database {
    explicit Database(const std::string& path) {
        // The database exists as 0600 before SQLite opens it, and journals left with wider modes
        // are narrowed as well.
        makePrivate(path, O_CREAT);
        makePrivate(path + "-wal", 0);
        makePrivate(path + "-shm", 0);
        // NOMUTEX leaves the connection unserialized by SQLite; ForThisThread keeps each
        // connection in a thread_local, so only one thread uses it.
        const int rc = sqlite3_open_v2(path.c_str(), &db,
                                       SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
        if (rc != SQLITE_OK) {
            const std::string message = "per-user store: cannot open '" + path +
                                        "': " + (db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
            // Even a failed open may return a handle, which must be closed; closing a null handle
            // does nothing.
            sqlite3_close(db);
            KV_THROW(ExceptionRegistry, rc, message);
        }
        // The constructor has not finished, so the destructor will not run; the catch below must
        // close the connection itself.
        try {
            sqlite3_busy_timeout(db, kBusyTimeoutMs);
            setUp();
            select =
                std::make_unique<Statement>(db, "SELECT type, number, data FROM value WHERE key = ?1 AND name = ?2");
            upsert = std::make_unique<Statement>(
                db, "INSERT INTO value (key, name, type, number, data) VALUES (?1, ?2, ?3, ?4, ?5) "
                    "ON CONFLICT (key, name) DO UPDATE SET type = excluded.type, number = excluded.number, "
                    "data = excluded.data");
            remove = std::make_unique<Statement>(db, "DELETE FROM value WHERE key = ?1 AND name = ?2");
        } catch (...) {
            close();
            throw;
        }
    }
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;
    ~Database() { close(); }

    // WAL is switched on before the table is created, so every later write already uses the log.
    void setUp() {
        // Switching to WAL needs a moment alone with the database; another process may be doing the same.
        retryWhileBusy([this] {
            execute(db, "PRAGMA journal_mode = WAL", "switch to write-ahead logging");
            return 0;
        });
        // A committed value survives a power cut, not only a killed process.
        execute(db, "PRAGMA synchronous = FULL", "set durable commits");
        // IMMEDIATE takes the write lock at BEGIN, so processes creating the store together take
        // turns, and IF NOT EXISTS makes every turn after the first do nothing.
        inTransaction(db, "BEGIN IMMEDIATE", [this] {
            execute(db,
                    "CREATE TABLE IF NOT EXISTS value ("
                    " key TEXT NOT NULL COLLATE NOCASE,"
                    " name TEXT NOT NULL COLLATE NOCASE,"
                    " type INTEGER NOT NULL,"
                    " number INTEGER,"
                    " data BLOB,"
                    " PRIMARY KEY (key, name))",
                    "create the value table");
            return 0;
        });
    }

    // Statements are finalized before sqlite3_close, which fails and leaves the connection open
    // while any remain. db is set to null, so a second call only closes a null handle.
    void close() {
        select.reset();
        upsert.reset();
        remove.reset();
        sqlite3_close(db);
        db = nullptr;
    }

    sqlite3* db = nullptr;
    std::unique_ptr<Statement> select;
    std::unique_ptr<Statement> upsert;
    std::unique_ptr<Statement> remove;
};

// Database is built from databasePath_, so this relies on databasePath_ being declared before
// database_.
UserStore::UserStore(std::string databasePath)
    : databasePath_(std::move(databasePath)), ownerProcess_(getpid()),
      database_(std::make_unique<Database>(databasePath_)) {}

UserStore::~UserStore() = default;

// UserRoot runs on each call. If the environment now picks another folder, the old store is
// destroyed and one at the new path is opened.
UserStore& UserStore::ForThisThread() {
    thread_local std::unique_ptr<UserStore> current;
    const std::string path = (UserRoot() / "user.db").string();
    // release drops ownership without running the destructor, so the child neither closes nor
    // finalizes the parent's connection; that object's memory stays allocated.
    if (current && current->ownerProcess_ != getpid()) {
        // A connection must not be used, nor closed, in a child after fork: it is left alone.
        static_cast<void>(current.release());
    }
    if (!current || current->databasePath_ != path) {
        current.reset(new UserStore(path));
    }
    return *current;
}

std::optional<StoredValue> UserStore::Read(std::string_view key, std::string_view name) {
    Database& d = *database_;
    // A plain BEGIN defers locking; the read lock is taken when the SELECT first steps.
    return inTransaction(d.db, "BEGIN", [&]() -> std::optional<StoredValue> {
        auto use = d.select->use();
        use.text(1, key).text(2, name);
        if (!use.step()) {
            return std::nullopt;
        }
        return readRow(use.row());
    });
}

void UserStore::Write(std::string_view key, std::string_view name, const StoredValue& value) {
    Database& d = *database_;
    // IMMEDIATE takes the write lock at BEGIN, so a competing writer shows up as busy there, where
    // the retry can repeat the whole transaction.
    inTransaction(d.db, "BEGIN IMMEDIATE", [&] {
        auto use = d.upsert->use();
        // The type column gets the variant index. The column of the other kind stays unbound, so
        // the upsert sets it to NULL: a string rewritten as a long leaves data NULL.
        use.text(1, key).text(2, name).integer(3, static_cast<int>(value.index()));
        if (const bool* flag = std::get_if<bool>(&value)) {
            use.integer(4, *flag ? 1 : 0);
        } else if (const std::int32_t* number = std::get_if<std::int32_t>(&value)) {
            use.integer(4, *number);
        } else if (const std::string* text = std::get_if<std::string>(&value)) {
            use.text(5, *text);
        } else {
            use.blob(5, std::get<std::vector<std::uint8_t>>(value));
        }
        use.step();
        return 0;
    });
}

bool UserStore::Remove(std::string_view key, std::string_view name) {
    Database& d = *database_;
    return inTransaction(d.db, "BEGIN IMMEDIATE", [&] {
        auto use = d.remove->use();
        use.text(1, key).text(2, name);
        use.step();
        // sqlite3_changes counts the rows of this connection's last statement, which is this
        // DELETE; no matching row gives false.
        return sqlite3_changes(d.db) > 0;
    });
}

std::string UserStore::JoinKey(std::string_view parent, std::string_view child) {
    std::string joined;
    for (std::string_view part : {parent, child}) {
        while (!part.empty()) {
            const std::size_t end = part.find('\\');
            const std::string_view piece = part.substr(0, end);
            if (!piece.empty()) {
                if (!joined.empty()) {
                    joined += '\\';
                }
                joined += piece;
            }
            part = end == std::string_view::npos ? std::string_view() : part.substr(end + 1);
        }
    }
    return joined;
}

} // namespace kvutil
