#pragma once
// The desktop Prefs: a SQLite file in WAL mode, one row per key (key, type, value). Every value is kept
// in memory; writes go to memory at once and reach the file at save(), all in one transaction with
// synchronous=FULL, so a crash keeps exactly what was saved last. The file is private to the user
// (mode 0600): it holds the device password.
//
// A store that is not a database or fails its quick check is never emptied in place: it is renamed to
// "<file>.corrupt-<timestamp>", reported, and a fresh store takes its place. A store that cannot be
// used at all (disk full, locked by another process, no permission) leaves the settings in memory
// only; save() then reports false.

#include "platform/CachedPrefs.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

namespace platform {

using WarningSink = std::function<void(std::string_view)>;

class SqlitePrefs final : public CachedPrefs {
public:
    struct OpenResult {
        std::unique_ptr<SqlitePrefs> prefs; // never null
        // What went wrong while opening and what was done about it; empty when the store opened cleanly.
        std::string problem;
        std::optional<std::filesystem::path> movedAsideTo;
    };

    // `warn` receives one line per problem (the engine's log); without one, problems go to stderr.
    [[nodiscard]] static OpenResult open(std::filesystem::path const& path, WarningSink warn = {});

    ~SqlitePrefs() override;
    SqlitePrefs(SqlitePrefs const&) = delete;
    SqlitePrefs& operator=(SqlitePrefs const&) = delete;

    bool save() override;

    // False when the store runs in memory only because its file could not be used.
    [[nodiscard]] bool isDurable() const { return database_ != nullptr; }
    [[nodiscard]] std::filesystem::path const& path() const { return path_; }

private:
    struct Database; // the open connection

    SqlitePrefs(std::filesystem::path path, WarningSink warn);
    void written(std::string_view key, PrefValue const& value) override;
    void warn(std::string_view message) const;

    std::filesystem::path path_;
    WarningSink warn_;
    std::unique_ptr<Database> database_;
    Values pending_; // written since the last successful save
};

} // namespace platform
