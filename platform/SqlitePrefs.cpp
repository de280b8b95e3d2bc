/*
 * Keeps settings in a one-table SQLite file while reads are served from memory. open() loads every
 * readable row into the cache; written() collects changes in pending_, and save() writes them in
 * one transaction. A damaged file is renamed and replaced by a fresh store, whereas a file that is
 * merely unusable for now is left in place. If no store can be opened, database_ stays null and
 * the object works from memory, with save() failing once there is something to write.
 */
#include "platform/SqlitePrefs.h"

#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <limits>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

// A Connection closes itself through this, so the early returns in openStore release the file
// before open() tries to rename it.
struct ConnectionCloser {
    void operator()(sqlite3* connection) const { sqlite3_close_v2(connection); }
};
struct StatementFinalizer {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Connection = std::unique_ptr<sqlite3, ConnectionCloser>;
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

constexpr mode_t ownerOnly = S_IRUSR | S_IWUSR;

struct Failure {
    std::string message;
    bool storeIsDamaged = false; // the file itself is bad: move it aside rather than give up
};

// Result codes that mean the file is fine but cannot be used right now; moving it aside would lose it.
bool isPassingTrouble(int code)
{
    // The low byte is the primary result code. Extended codes such as the various I/O errors carry
    // their detail in the higher bits and would otherwise match none of the cases. A code not
    // listed here makes failureOf mark the store as damaged, which leads open() to move it aside.
    switch (code & 0xFF) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_NOMEM:
    case SQLITE_FULL:
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_IOERR:
    case SQLITE_INTERRUPT:
        return true;
    default:
        return false;
    }
}

Failure failureOf(sqlite3* connection, int code, std::string_view during)
{
    std::string message(during);
    message += ": ";
    // The connection's message describes its latest call, so this must run before another call on
    // the same connection. Without a connection, only the general text for the code is available.
    message += connection ? sqlite3_errmsg(connection) : sqlite3_errstr(code);
    return Failure { std::move(message), !isPassingTrouble(code) };
}

Statement prepare(sqlite3* connection, char const* sql, int& code)
{
    sqlite3_stmt* raw = nullptr;
    code = sqlite3_prepare_v2(connection, sql, -1, &raw, nullptr);
    // Ownership passes to the Statement even on failure, when raw is null and the deleter is not
    // run.
    return Statement(raw);
}

// Runs a statement that returns at most one text row; the row's first column, or empty.
std::optional<Failure> runForText(sqlite3* connection, char const* sql, std::string& text)
{
    int code = SQLITE_OK;
    Statement statement = prepare(connection, sql, code);
    if (code != SQLITE_OK)
        return failureOf(connection, code, sql);
    // Clears what an earlier statement left, since openStore passes the same string to several
    // calls.
    text.clear();
    while ((code = sqlite3_step(statement.get())) == SQLITE_ROW) {
        if (auto const* column = sqlite3_column_text(statement.get(), 0); column && text.empty())
            text = reinterpret_cast<char const*>(column);
        else if (column)
            text += "; "; // quick_check lists every problem: more than one row is never "ok"
    }
    if (code != SQLITE_DONE)
        return failureOf(connection, code, sql);
    return std::nullopt;
}

std::optional<Failure> run(sqlite3* connection, char const* sql)
{
    std::string ignored;
    return runForText(connection, sql, ignored);
}

void restrictToOwner(std::filesystem::path const& file)
{
    ::chmod(file.c_str(), ownerOnly); // absent companion files are fine
}

std::filesystem::path withSuffix(std::filesystem::path const& path, std::string_view suffix)
{
    std::filesystem::path result = path;
    result += std::string(suffix);
    return result;
}

// Creates the file owner-only before SQLite does: SQLite gives its -wal and -shm files the mode of the
// database file.
void createPrivately(std::filesystem::path const& path)
{
    std::error_code ignored;
    if (path.has_parent_path())
        std::filesystem::create_directories(path.parent_path(), ignored);
    // O_CREAT without truncation leaves an existing store's content alone, and SQLite treats a new
    // empty file as an empty database. The mode given here applies only to a new file and is
    // subject to the umask, so the fchmod below sets it for both cases.
    int const descriptor = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, ownerOnly);
    if (descriptor >= 0) {
        ::fchmod(descriptor, ownerOnly);
        ::close(descriptor);
    }
}

// Reads column 2 of the loadRows query. The type name and SQLite's storage class must agree; an
// empty result makes loadRows list the key as skipped.
std::optional<PrefValue> readValue(sqlite3_stmt* row, std::string_view type)
{
    int const storage = sqlite3_column_type(row, 2);
    if (type == "int" && storage == SQLITE_INTEGER) {
        sqlite3_int64 const value = sqlite3_column_int64(row, 2);
        // SQLite integers have 64 bits. A larger value is refused rather than cut down to a
        // different number.
        if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max())
            return std::nullopt;
        return PrefValue(static_cast<std::int32_t>(value));
    }
    // Whole numbers stored as integers are accepted for floats too.
    if (type == "float" && (storage == SQLITE_FLOAT || storage == SQLITE_INTEGER))
        return PrefValue(static_cast<float>(sqlite3_column_double(row, 2)));
    if (type == "float" && storage == SQLITE_NULL)
        return PrefValue(std::numeric_limits<float>::quiet_NaN()); // SQLite stores NaN as NULL
    if (type == "string" && storage == SQLITE_TEXT) {
        auto const* text = reinterpret_cast<char const*>(sqlite3_column_text(row, 2));
        // The byte count is asked for after the text, as SQLite requires for it to describe that
        // text, and it keeps strings with embedded zero bytes whole.
        return PrefValue(std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(row, 2))));
    }
    return std::nullopt;
}

// The cases follow the order of the types in PrefValue, and the names are those readValue compares
// with. Changing either side alone would make stored settings unreadable.
char const* typeName(PrefValue const& value)
{
    switch (value.index()) {
    case 0:
        return "int";
    case 1:
        return "float";
    default:
        return "string";
    }
}

int bindValue(sqlite3_stmt* statement, int index, PrefValue const& value)
{
    if (auto const* integer = std::get_if<std::int32_t>(&value))
        return sqlite3_bind_int64(statement, index, *integer);
    if (auto const* real = std::get_if<float>(&value))
        return sqlite3_bind_double(statement, index, static_cast<double>(*real));
    auto const& text = std::get<std::string>(value);
    // SQLITE_TRANSIENT makes SQLite take its own copy of the text.
    return sqlite3_bind_text64(statement, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

std::string timestampNow()
{
    std::time_t const now = std::time(nullptr);
    std::tm parts {};
    ::localtime_r(&now, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &parts);
    return text;
}

// Renames the store and its WAL companions to "<file>.corrupt-<timestamp>[-N]", keeping them together.
std::optional<std::filesystem::path> moveAside(std::filesystem::path const& path, std::string& error)
{
    std::string const stamp = ".corrupt-" + timestampNow();
    std::filesystem::path target = withSuffix(path, stamp);
    // The stamp is accurate to the second, so a second move within the same second gets "-2" and
    // the next "-3".
    for (int attempt = 2; std::filesystem::exists(target) && attempt < 1000; ++attempt)
        target = withSuffix(path, stamp + "-" + std::to_string(attempt));
    std::error_code failed;
    std::filesystem::rename(path, target, failed);
    // If the main file cannot be renamed, the companions are not touched, so the set stays
    // together at its old place.
    if (failed) {
        error = failed.message();
        return std::nullopt;
    }
    // The -wal file may hold commits not yet in the main file, and SQLite finds it by name. Left
    // behind, it would be separated from its data and lie beside the fresh store.
    for (char const* companion : { "-wal", "-shm" }) {
        std::error_code ignored;
        if (std::filesystem::exists(withSuffix(path, companion), ignored))
            std::filesystem::rename(withSuffix(path, companion), withSuffix(target, companion), ignored);
    }
    return target;
}

void warnToStderr(std::string_view message)
{
    // The precision limits the output to the view's length, as a string_view need not end in a
    // zero byte.
    std::fprintf(stderr, "warning: %.*s\n", static_cast<int>(message.size()), message.data());
}

} // namespace

struct SqlitePrefs::Database {
    Connection connection;
};

namespace {

struct Opened {
    Connection connection;
    CachedPrefs::Values values;
    std::vector<std::string> skippedKeys;
};

std::optional<Failure> loadRows(sqlite3* connection, Opened& opened)
{
    int code = SQLITE_OK;
    // The column order matters: key and type are read here as 0 and 1, and readValue takes the
    // value from 2.
    Statement rows = prepare(connection, "SELECT key, type, value FROM prefs", code);
    if (code != SQLITE_OK)
        return failureOf(connection, code, "reading the settings");
    while ((code = sqlite3_step(rows.get())) == SQLITE_ROW) {
        auto const* key = reinterpret_cast<char const*>(sqlite3_column_text(rows.get(), 0));
        auto const* type = reinterpret_cast<char const*>(sqlite3_column_text(rows.get(), 1));
        // A row without a key or type is passed over without being listed as skipped.
        if (key == nullptr || type == nullptr)
            continue;
        if (auto value = readValue(rows.get(), type))
            opened.values.insert_or_assign(key, std::move(*value));
        else
            opened.skippedKeys.emplace_back(key);
    }
    // The loop also ends on an error, so anything but SQLITE_DONE means that rows may be missing
    // and the load has failed.
    if (code != SQLITE_DONE)
        return failureOf(connection, code, "reading the settings");
    return std::nullopt;
}

// Opens the store, checks it and reads every row. Nothing is changed in a store that fails.
std::variant<Opened, Failure> openStore(std::filesystem::path const& path)
{
    createPrivately(path);
    sqlite3* raw = nullptr;
    int const code = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // SQLite usually hands out a connection even when opening fails, and it must be closed; taking
    // ownership before the check ensures that.
    Opened opened { Connection(raw), {}, {} };
    sqlite3* connection = opened.connection.get();
    if (code != SQLITE_OK)
        return failureOf(connection, code, "opening");
    sqlite3_extended_result_codes(connection, 1);
    // Waits up to one second for a lock held by another connection before reporting the store as
    // busy.
    sqlite3_busy_timeout(connection, 1000);

    std::string text;
    if (auto failure = runForText(connection, "PRAGMA journal_mode=WAL", text))
        return *failure;
    if (text != "wal")
        return Failure { "the store could not switch to WAL mode (journal mode " + text + ")", false };
    // Checked before the table is created or any row is read, so a damaged file is caught first.
    if (auto failure = runForText(connection, "PRAGMA quick_check", text))
        return *failure;
    if (text != "ok")
        return Failure { "quick check failed: " + text, true };
    // With FULL, SQLite syncs the write-ahead log at every commit, so a setting is on disk when
    // save() returns true. The value column has no declared type, which lets SQLite keep integers,
    // floats and text as they were bound.
    for (char const* setup : { "PRAGMA synchronous=FULL",
             "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value)" }) {
        if (auto failure = run(connection, setup))
            return *failure;
    }
    if (auto failure = loadRows(connection, opened))
        return *failure;
    restrictToOwner(path);
    restrictToOwner(withSuffix(path, "-wal"));
    restrictToOwner(withSuffix(path, "-shm"));
    return opened;
}

} // namespace

SqlitePrefs::SqlitePrefs(std::filesystem::path path, WarningSink warn)
    : path_(std::move(path))
    , warn_(std::move(warn))
{
}

// Defined here because destroying database_ needs the complete Database type, which exists only in
// this file.
SqlitePrefs::~SqlitePrefs() = default;

void SqlitePrefs::warn(std::string_view message) const
{
    if (warn_)
        warn_(message);
    else
        warnToStderr(message);
}

SqlitePrefs::OpenResult SqlitePrefs::open(std::filesystem::path const& path, WarningSink warn)
{
    // The result holds a usable object from the start, so even when every attempt below fails the
    // caller gets working in-memory settings.
    OpenResult result { std::unique_ptr<SqlitePrefs>(new SqlitePrefs(path, std::move(warn))), {}, {} };
    SqlitePrefs& prefs = *result.prefs;
    auto report = [&](std::string message) {
        prefs.warn(message);
        // Several problems can come up in one opening, such as a replaced store followed by a
        // second failure; they are joined one per line.
        if (!result.problem.empty())
            result.problem += "\n";
        result.problem += message;
    };

    auto attempt = openStore(path);
    // Passing trouble, such as a locked file or a full disk, skips this block, so the store stays
    // where it is for the next start.
    if (auto const* failure = std::get_if<Failure>(&attempt); failure && failure->storeIsDamaged) {
        std::string moveError;
        result.movedAsideTo = moveAside(path, moveError);
        if (result.movedAsideTo) {
            report("settings store " + path.string() + " is unreadable (" + failure->message + "); moved it to "
                + result.movedAsideTo->string() + " and started a fresh store");
            // Comes after the report because failure points into attempt, and this assignment
            // destroys the object it points to.
            attempt = openStore(path);
        } else {
            report("settings store " + path.string() + " is unreadable (" + failure->message
                + ") and could not be moved aside (" + moveError + ")");
        }
    }
    // Catches passing trouble from the first attempt, a store that could not be moved, and a
    // failed second attempt. database_ remains null in all three.
    if (auto const* failure = std::get_if<Failure>(&attempt)) {
        report("settings store " + path.string() + " cannot be used (" + failure->message
            + "); settings stay in memory and will not survive a restart. Check the disk space and the "
              "permissions of the data directory");
        return result;
    }
    auto& opened = std::get<Opened>(attempt);
    // A skipped row is not deleted: it stays in the file until a save writes a new value for that
    // key.
    for (auto const& key : opened.skippedKeys)
        report("settings store " + path.string() + ": ignored the unreadable value of key \"" + key + "\"");
    prefs.database_ = std::make_unique<Database>(Database { std::move(opened.connection) });
    prefs.replaceAll(std::move(opened.values));
    return result;
}

// Keeps the latest value per key, so setting a key to 1 and then to 2 leaves one row for save() to
// write.
void SqlitePrefs::written(std::string_view key, PrefValue const& value)
{
    if (auto found = pending_.find(key); found != pending_.end())
        found->second = value;
    else
        pending_.emplace(std::string(key), value);
}

bool SqlitePrefs::save()
{
    // With nothing to write, this succeeds even if no store could be opened.
    if (pending_.empty())
        return true;
    if (!database_) {
        warn("settings not saved: the settings store " + path_.string() + " could not be opened at start-up");
        return false;
    }
    sqlite3* connection = database_->connection.get();
    auto fail = [&](Failure const& failure) {
        // The failure's text was built before this call, so the rollback cannot replace its
        // message. If BEGIN itself failed there is no transaction to undo, and the error from
        // ROLLBACK is ignored.
        sqlite3_exec(connection, "ROLLBACK", nullptr, nullptr, nullptr);
        warn("settings not saved to " + path_.string() + " (" + failure.message + "); they stay in memory and the next save tries again");
        return false;
    };
    // IMMEDIATE takes the write lock at once, so another writer is noticed here and not halfway
    // through the rows.
    if (auto failure = run(connection, "BEGIN IMMEDIATE"))
        return fail(*failure);
    int code = SQLITE_OK;
    // The key is the primary key, so an existing row is replaced whole, including its type when a
    // key changes from int to string.
    Statement upsert = prepare(connection, "INSERT OR REPLACE INTO prefs (key, type, value) VALUES (?1, ?2, ?3)", code);
    if (code != SQLITE_OK)
        return fail(failureOf(connection, code, "preparing the save"));
    for (auto const& [key, value] : pending_) {
        sqlite3_bind_text64(upsert.get(), 1, key.data(), key.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
        sqlite3_bind_text(upsert.get(), 2, typeName(value), -1, SQLITE_STATIC);
        bindValue(upsert.get(), 3, value);
        code = sqlite3_step(upsert.get());
        if (code != SQLITE_DONE)
            return fail(failureOf(connection, code, "writing a setting"));
        // A statement that has been stepped must be reset before new values can be bound to it for
        // the next row.
        sqlite3_reset(upsert.get());
    }
    upsert.reset();
    if (auto failure = run(connection, "COMMIT"))
        return fail(*failure);
    // Cleared only after the commit succeeded. After any failure pending_ still holds every
    // change, which is what lets the next save() try again.
    pending_.clear();
    return true;
}

} // namespace platform
