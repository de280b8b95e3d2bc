/*
 * Checks that settings kept in an SQLite file come back with their value and type after a reopen,
 * a killed process or damage to the file. The store tests share one pattern: write through one
 * store, end it by scope, reset or process death, then open the same path again and compare. A
 * write is visible to readers at once but reaches the file only through save(). Opening yields a
 * usable store even when the file is garbage or the location is unusable, and the result's problem
 * text, movedAsideTo and isDurable() tell which case it was.
 */
#include "platform/MemoryPrefs.h"
#include "platform/SqlitePrefs.h"

#include <csignal>
#include <cmath>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using platform::SqlitePrefs;

// The store sits in a "data" subdirectory that SetUp does not create, so a plain open() also
// proves that missing parent directories are made.
class SqlitePrefsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "pillowick-prefs-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        directory = pattern;
        file = directory / "data" / "prefs.sqlite";
    }
    void TearDown() override { fs::remove_all(directory); }

    SqlitePrefs::OpenResult open()
    {
        // The callback captures the fixture and adds to one list, so the warnings of several opens
        // in a test accumulate.
        return SqlitePrefs::open(file, [this](std::string_view line) { warnings.emplace_back(line); });
    }

    fs::path directory;
    fs::path file;
    std::vector<std::string> warnings;
};

TEST_F(SqlitePrefsTest, EveryTypeSurvivesSaveAndReopen)
{
    {
        // The store is closed at the end of this scope, so the second open reads from the file and
        // not from memory.
        auto opened = open();
        EXPECT_TRUE(opened.problem.empty()) << opened.problem;
        auto& prefs = *opened.prefs;
        EXPECT_TRUE(prefs.isDurable());
        prefs.setInt("totalGold", 1700);
        prefs.setInt("min", INT32_MIN);
        prefs.setFloat("ex_new", 0.00002f);
        // Below the smallest normal float, about 1.18e-38, so this value survives only if
        // subnormal numbers are kept exactly.
        prefs.setFloat("tiny", 1e-38f);
        prefs.setFloat("inf", INFINITY);
        prefs.setString("device_pass", "ab12cd34ef56gh78");
        prefs.setString("empty", "");
        // The explicit length of 10 keeps the zero byte and the x after it; a plain C string would
        // end after 8 bytes.
        prefs.setString("utf8", std::string("J\xC3\xBCrgen \0x", 10));
        prefs.setInt("overwritten", 1);
        // A key holds one value of one type. The string replaces the integer, so getInt() falls
        // back to -5 later, and the ten writes leave nine keys.
        prefs.setString("overwritten", "now a string");
        EXPECT_TRUE(prefs.save());
    }
    auto const opened = open();
    auto const& prefs = *opened.prefs;
    EXPECT_EQ(prefs.getInt("totalGold", 500), 1700);
    EXPECT_EQ(prefs.getInt("min", 0), INT32_MIN);
    EXPECT_EQ(prefs.getFloat("ex_new", 0), 0.00002f);
    EXPECT_EQ(prefs.getFloat("tiny", 0), 1e-38f);
    EXPECT_EQ(prefs.getFloat("inf", 0), INFINITY);
    EXPECT_EQ(prefs.getString("device_pass", ""), "ab12cd34ef56gh78");
    EXPECT_TRUE(prefs.hasKey("empty"));
    EXPECT_EQ(prefs.getString("empty", "fallback"), "");
    EXPECT_EQ(prefs.getString("utf8", ""), std::string("J\xC3\xBCrgen \0x", 10));
    EXPECT_EQ(prefs.getString("overwritten", ""), "now a string");
    EXPECT_EQ(prefs.getInt("overwritten", -5), -5);
    EXPECT_EQ(prefs.all().size(), 9u);
    EXPECT_TRUE(warnings.empty());
}

TEST_F(SqlitePrefsTest, FallbacksForAbsentKeysAndForOtherTypes)
{
    auto opened = open();
    auto& prefs = *opened.prefs;
    EXPECT_EQ(prefs.getInt("totalGold", 500), 500);
    EXPECT_EQ(prefs.getFloat("ex_new", 0.0f), 0.0f);
    EXPECT_EQ(prefs.getString("u_id", "none"), "none");
    EXPECT_FALSE(prefs.hasKey("totalGold"));
    prefs.setInt("number", 7);
    prefs.setString("text", "7");
    // Nothing is converted between types: the integer 7 is not readable as text or as a float, and
    // the text "7" is not readable as an integer. The reader gets its own fallback, as for an
    // absent key.
    EXPECT_EQ(prefs.getString("number", "fallback"), "fallback");
    EXPECT_EQ(prefs.getFloat("number", 1.5f), 1.5f);
    EXPECT_EQ(prefs.getInt("text", 3), 3);
}

TEST_F(SqlitePrefsTest, UnsavedWritesAreVisibleAndOnlySavedOnesSurvive)
{
    {
        auto opened = open();
        auto& prefs = *opened.prefs;
        prefs.setInt("saved", 1);
        ASSERT_TRUE(prefs.save());
        // Stays pending over the saved 1. Readers see 2 until the store closes, and closing does
        // not save, so the reopened store has 1 again.
        prefs.setInt("saved", 2);
        prefs.setInt("unsaved", 3);
        EXPECT_EQ(prefs.getInt("saved", 0), 2);
        EXPECT_EQ(prefs.getInt("unsaved", 0), 3);
        EXPECT_EQ(prefs.all().size(), 2u);
    } // closed without save()
    auto const opened = open();
    EXPECT_EQ(opened.prefs->getInt("saved", 0), 1);
    EXPECT_FALSE(opened.prefs->hasKey("unsaved"));
}

// A process killed with SIGKILL keeps exactly what it saved last; the store opens cleanly afterwards.
TEST_F(SqlitePrefsTest, KillNineKeepsExactlyWhatWasSaved)
{
    // The store is opened after the fork, inside the child, because an SQLite connection must not
    // be carried across a fork. The child leaves by signal or _exit, so it never runs the
    // fixture's TearDown, which would delete the directory the parent still needs.
    pid_t const child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        auto opened = open();
        auto& prefs = *opened.prefs;
        prefs.setInt("totalGold", 1200);
        prefs.setString("device_pass", "pass");
        bool const saved = prefs.save();
        prefs.setInt("totalGold", 9999);
        prefs.setInt("unsaved", 1);
        // Exit code 3 means the save failed and 4 that the signal did not end the process. Either
        // one fails the parent's check, which prints the status.
        if (!saved)
            ::_exit(3);
        ::raise(SIGKILL);
        ::_exit(4);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child status " << status;

    auto const opened = open();
    EXPECT_TRUE(opened.problem.empty()) << opened.problem;
    // A kill is not damage: whatever the dead process left beside the file must be taken up by a
    // normal open, without moving the store aside.
    EXPECT_FALSE(opened.movedAsideTo);
    EXPECT_EQ(opened.prefs->getInt("totalGold", 500), 1200);
    EXPECT_EQ(opened.prefs->getString("device_pass", ""), "pass");
    EXPECT_FALSE(opened.prefs->hasKey("unsaved"));
}

// The parent kills a child that saves in a loop, at whatever point it has reached: every save is
// all-or-nothing, and none that the child saw succeed is lost.
TEST_F(SqlitePrefsTest, KillDuringSavesNeverLeavesAHalfWrittenStore)
{
    // The child reports a round only after its save() returned true, so a number read by the
    // parent is a round that must not be lost.
    int acknowledgements[2];
    ASSERT_EQ(::pipe(acknowledgements), 0);
    pid_t const child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(acknowledgements[0]);
        auto opened = open();
        for (std::int32_t round = 1;; ++round) {
            opened.prefs->setInt("first", round);
            // The length follows from the round: round 57 gives 7 * 100 = 700 bytes. If first,
            // second and this length agree after the kill, all three came from the same save.
            opened.prefs->setString("padding", std::string(static_cast<std::size_t>(round % 50) * 100, 'p'));
            opened.prefs->setInt("second", round);
            if (!opened.prefs->save())
                ::_exit(3);
            if (::write(acknowledgements[1], &round, sizeof round) != sizeof round)
                ::_exit(4);
        }
    }
    ::close(acknowledgements[1]);
    // Rounds arrive in order from 1, so after forty reads this is 40. The child may have saved
    // further rounds before the kill lands, which is why the stored round is compared with "at
    // least" and not "equal".
    std::int32_t lastAcknowledged = 0;
    for (int i = 0; i < 40; ++i)
        ASSERT_EQ(::read(acknowledgements[0], &lastAcknowledged, sizeof lastAcknowledged), static_cast<ssize_t>(sizeof lastAcknowledged));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ::close(acknowledgements[0]);

    auto const opened = open();
    EXPECT_TRUE(opened.problem.empty()) << opened.problem;
    auto const first = opened.prefs->getInt("first", -1);
    EXPECT_EQ(first, opened.prefs->getInt("second", -2));
    EXPECT_GE(first, lastAcknowledged);
    EXPECT_EQ(opened.prefs->getString("padding", "?").size(), static_cast<std::size_t>(first % 50) * 100);
}

TEST_F(SqlitePrefsTest, GarbageFileIsMovedAsideReportedAndReplaced)
{
    fs::create_directories(file.parent_path());
    // The text does not begin with an SQLite header, so the file cannot be opened as a database.
    // Its bytes are kept to prove that the file moved aside is unchanged.
    std::string const garbage = "this is not a database, it is a note the user left here\n" + std::string(5000, '\x7f');
    std::ofstream(file, std::ios::binary) << garbage;

    auto opened = open();
    ASSERT_TRUE(opened.movedAsideTo);
    EXPECT_NE(opened.movedAsideTo->filename().string().find("prefs.sqlite.corrupt-"), std::string::npos);
    EXPECT_NE(opened.problem.find("moved it to"), std::string::npos) << opened.problem;
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0], opened.problem);
    std::ifstream moved(*opened.movedAsideTo, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(moved), {}), garbage);

    auto& prefs = *opened.prefs;
    EXPECT_TRUE(prefs.isDurable());
    EXPECT_EQ(prefs.getInt("totalGold", 500), 500);
    prefs.setInt("totalGold", 600);
    EXPECT_TRUE(prefs.save());
    // Closes the replacement store first, so that the 600 read next comes from the file.
    opened.prefs.reset();
    EXPECT_EQ(open().prefs->getInt("totalGold", 500), 600);
}

TEST_F(SqlitePrefsTest, DamagedPagesFailTheCheckAndAreMovedAside)
{
    {
        auto opened = open();
        // 500 values of 200 bytes are about 100,000 bytes, enough to spread over many pages and to
        // put the damaged range well inside the file.
        for (int i = 0; i < 500; ++i)
            opened.prefs->setString("key" + std::to_string(i), std::string(200, 'v'));
        ASSERT_TRUE(opened.prefs->save());
    } // closing checkpoints the WAL into the file
    auto const size = fs::file_size(file);
    ASSERT_GT(size, 16384u);
    {
        std::fstream damage(file, std::ios::in | std::ios::out | std::ios::binary);
        damage.seekp(4096); // the whole second page: its b-tree header and cells
        std::string const noise(4096, '\xA5');
        damage.write(noise.data(), static_cast<std::streamsize>(noise.size()));
    }
    // The first 4096 bytes, with the database header, are intact, so recognising the file type is
    // not enough: opening has to check the contents to notice this damage.
    auto const opened = open();
    EXPECT_TRUE(opened.movedAsideTo) << "damaged store was not moved aside";
    EXPECT_FALSE(opened.problem.empty());
    EXPECT_TRUE(opened.prefs->isDurable());
}

TEST_F(SqlitePrefsTest, StoreFilesAreOwnerOnly)
{
    auto opened = open();
    opened.prefs->setString("device_pass", "secret");
    ASSERT_TRUE(opened.prefs->save());
    // The -wal and -shm files exist while the store is open, so it stays open during the loop. The
    // WAL holds freshly saved values and needs the same protection as the main file.
    for (fs::path const& path : { file, fs::path(file.string() + "-wal"), fs::path(file.string() + "-shm") }) {
        struct stat info {};
        ASSERT_EQ(::stat(path.c_str(), &info), 0) << path;
        EXPECT_EQ(info.st_mode & 0777, 0600u) << path;
    }
}

TEST_F(SqlitePrefsTest, LooseModeOfAnExistingStoreIsTightened)
{
    // The temporary store is closed at the end of this statement, leaving an existing file whose
    // mode is loosened before the next open.
    open().prefs->save();
    ASSERT_EQ(::chmod(file.c_str(), 0644), 0);
    auto const opened = open();
    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(SqlitePrefsTest, UnusableLocationKeepsSettingsInMemoryAndSaysSo)
{
    fs::create_directories(file.parent_path());
    // A regular file where a directory is needed makes the path unusable for every user, root
    // included, which permission bits would not.
    std::ofstream(file.parent_path() / "blocker") << "a file, not a directory";
    auto const blocked = file.parent_path() / "blocker" / "prefs.sqlite";
    auto opened = SqlitePrefs::open(blocked, [this](std::string_view line) { warnings.emplace_back(line); });
    EXPECT_FALSE(opened.prefs->isDurable());
    EXPECT_FALSE(opened.problem.empty());
    opened.prefs->setInt("totalGold", 700);
    EXPECT_EQ(opened.prefs->getInt("totalGold", 500), 700);
    // Saving reports failure because nothing reaches the disk, although the value stays readable
    // in this process. Opening and saving together give at least two warnings.
    EXPECT_FALSE(opened.prefs->save());
    EXPECT_GE(warnings.size(), 2u);
}

TEST(MemoryPrefs, CountsSavesAndTracksUnsavedWrites)
{
    platform::MemoryPrefs prefs;
    EXPECT_EQ(prefs.getInt("totalGold", 500), 500);
    prefs.setInt("totalGold", 600);
    EXPECT_TRUE(prefs.hasUnsavedWrites());
    EXPECT_EQ(prefs.getString("totalGold", "x"), "x");
    EXPECT_TRUE(prefs.save());
    EXPECT_FALSE(prefs.hasUnsavedWrites());
    // A failed save leaves the writes marked as unsaved and still counts as an attempt, so
    // saveCount() is 2 after one success and one failure.
    prefs.setSaveFails(true);
    prefs.setFloat("ex_new", 0.5f);
    EXPECT_FALSE(prefs.save());
    EXPECT_TRUE(prefs.hasUnsavedWrites());
    EXPECT_EQ(prefs.saveCount(), 2);
    EXPECT_EQ(prefs.all().size(), 2u);
}

} // namespace
