// What survives a killed process, a damaged file and a file from a newer build.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "orvane_test_support.h"
#include "platform/core/log.h"
#include "platform/publisher/orvane.h"
#include "platform/publisher/stored_value_store.h"
#include "support/invariants.h"
#include "support/kill_child.h"

namespace {

using engine::Orvane;
using publisher_testing::FilesStartingWith;
using publisher_testing::OrvaneDirTest;
using publisher_testing::ReadBytes;
using publisher_testing::WriteBytes;

// Puts the database file through kills and damage and then opens it again. The kill tests do their
// writing in a child process, because an orderly close would save pending values and hide the loss
// under test.
class StoredValuesRecoveryTest : public OrvaneDirTest {
protected:
    // Runs body in a child process and kills it after `stages` signals (see kill_child.h).
    void RunAndKill(int stages, const std::function<void(int writeFd)>& body) {
        // SQLite connections must not be carried across a fork. This also leaves the parent on an
        // in-memory store, so a test has to call Reopen before it looks at the file.
        Orvane::OpenInMemory();  // no open file crosses the fork
        testing_support::RunAndKill(stages, body);
    }
    static void Signal(int fd) { testing_support::SignalStage(fd); }
    // Call this after reopening, with the error log cleared just before, so that only errors from
    // that open count. The integrity check runs on a connection of its own and gives the single
    // row "ok" for a sound file.
    void ExpectCleanOpen() {
        EXPECT_TRUE(Orvane::IsPersistent());
        EXPECT_TRUE(engine::Log::Errors().empty());
        EXPECT_TRUE(FilesStartingWith(dir.path(), std::string(Orvane::DATABASE_FILE) + ".corrupt").empty());
        EXPECT_EQ(publisher_testing::Query(DbPath(), "PRAGMA integrity_check"), std::vector<std::string>{"ok"});
    }
    // Fills the file with enough rows to span many pages, then closes it.
    void WriteManyRowsAndClose() {
        // Each row has its own sub-key and 200 characters of text, so 400 rows hold at least
        // 80,000 bytes, many times a 4096-byte page.
        for (int i = 0; i < 400; ++i)
            Orvane::Core().SetString("row", std::string(200, static_cast<char>('a' + i % 26)), std::to_string(i));
        Orvane::Core().SaveBucketData();
        // When the last connection closes, SQLite folds the write-ahead log into the main file, so
        // tests that edit the bytes of that file work on the full data.
        Orvane::Close();
    }
};

TEST_F(StoredValuesRecoveryTest, KilledAfterSaveKeepsEverythingSavedAndLosesOnlyLaterWrites) {
    const std::string path = dir.path();
    // The first signal follows the save and the second follows the unsaved writes. Waiting for
    // both means the kill comes when the child holds newer values in memory than on disk.
    RunAndKill(2, [path](int fd) {
        Orvane::Open(path);
        Orvane::Core().SetInt("saved_int", 11);
        Orvane::Core().SetString("saved_str", "kept", "sub");
        Orvane::Core().SetList<std::string>("unlocked_items", {"hat", "cap"}, "hats");
        Orvane::Core().SaveBucketData();
        Signal(fd);
        Orvane::Core().SetInt("saved_int", 99);  // overwritten but never saved
        Orvane::Core().SetInt("unsaved_int", 5);
        Signal(fd);
    });
    engine::Log::ClearErrors();
    Reopen();
    ExpectCleanOpen();
    // 11 is the saved value; 99 existed only in the killed process.
    EXPECT_EQ(Orvane::Core().GetInt("saved_int", 0), 11);
    EXPECT_EQ(Orvane::Core().GetString("saved_str", "", "sub"), "kept");
    EXPECT_EQ(Orvane::Core().GetList<std::string>("unlocked_items", "hats"), (std::vector<std::string>{"hat", "cap"}));
    EXPECT_FALSE(Orvane::Core().HasKey("unsaved_int"));
}

TEST_F(StoredValuesRecoveryTest, KilledBeforeAnySaveLeavesAValidFileWithNothingOfTheRun) {
    const std::string path = dir.path();
    Orvane::Core().SetInt("earlier_run", 1);
    // Saved by the parent before the child starts, so the file already holds a row that the
    // child's unfinished run must not disturb.
    Orvane::Core().SaveBucketData();
    RunAndKill(1, [path](int fd) {
        Orvane::Open(path);
        Orvane::Core().SetInt("this_run", 2);
        Signal(fd);
    });
    engine::Log::ClearErrors();
    Reopen();
    ExpectCleanOpen();
    EXPECT_EQ(Orvane::Core().GetInt("earlier_run", 0), 1);
    EXPECT_FALSE(Orvane::Core().HasKey("this_run"));
}

// Every Save writes one round number into all slots; a kill at any moment must
// leave all slots holding the same round: a Save is all or nothing.
TEST_F(StoredValuesRecoveryTest, KilledWhileSavingLeavesOneWholeSave) {
    const std::string path = dir.path();
    constexpr int kSlots = 50;
    RunAndKill(3, [path](int fd) {
        Orvane::Open(path);
        // The loop has no end: after the third signal the child keeps saving until it is killed,
        // so the kill can land anywhere, including in the middle of a save.
        for (int round = 1;; ++round) {
            for (int i = 0; i < kSlots; ++i) Orvane::Core().SetInt("round", round, std::to_string(i));
            Orvane::Core().SaveBucketData();
            // The signal is sent after the save, so by the third one round 3 is complete on disk.
            // That is why the round found later must be at least 3.
            if (round <= 3) Signal(fd);
        }
    });
    engine::Log::ClearErrors();
    Reopen();
    ExpectCleanOpen();
    // Slot 0 sets the round the others must match. The default of -1 makes a missing slot fail
    // instead of passing as a round.
    int first = Orvane::Core().GetInt("round", -1, "0");
    EXPECT_GE(first, 3);
    for (int i = 1; i < kSlots; ++i) EXPECT_EQ(Orvane::Core().GetInt("round", -1, std::to_string(i)), first) << i;
}

TEST_F(StoredValuesRecoveryTest, GarbageFileIsMovedAsideLoggedOnceAndTheRunGoesOnWithDefaults) {
    Orvane::OpenInMemory();
    const std::string garbage = "this is not a database at all, just some bytes \x01\x02\x03";
    WriteBytes(DbPath(), garbage);
    Reopen();
    // Exactly one error is required, and the checks below index into it; it must name both the
    // original path and the place the file was moved to.
    ASSERT_EQ(engine::Log::Errors().size(), 1u);
    auto aside = FilesStartingWith(dir.path(), std::string(Orvane::DATABASE_FILE) + ".corrupt-");
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_NE(engine::Log::Errors()[0].find(DbPath()), std::string::npos);
    EXPECT_NE(engine::Log::Errors()[0].find(aside[0]), std::string::npos);
    EXPECT_EQ(ReadBytes(aside[0]), garbage);
    // Defaults, then a fresh file that keeps new values.
    EXPECT_EQ(Orvane::Core().GetInt("anything", 4), 4);
    EXPECT_TRUE(Orvane::IsPersistent());
    Orvane::Core().SetInt("after", 8);
    Orvane::Core().SaveBucketData();
    // Drops the error from the first open, so the next check shows that the replacement file opens
    // without complaint.
    engine::Log::ClearErrors();
    Reopen();
    EXPECT_TRUE(engine::Log::Errors().empty());
    EXPECT_EQ(Orvane::Core().GetInt("after", 0), 8);
}

TEST_F(StoredValuesRecoveryTest, TruncatedFileIsMovedAsideAndTheRunGoesOnWithDefaults) {
    testing_support::ExpectLoggedErrors();
    Orvane::Core().SetInt("before", 1);
    WriteManyRowsAndClose();
    std::string bytes = ReadBytes(DbPath());
    // More than two pages, so that half of the file still contains the whole first page with its
    // header and the damage lies in what follows.
    ASSERT_GT(bytes.size(), 8192u);
    std::filesystem::resize_file(DbPath(), bytes.size() / 2);
    engine::Log::ClearErrors();
    Reopen();
    EXPECT_EQ(engine::Log::Errors().size(), 1u);
    EXPECT_EQ(FilesStartingWith(dir.path(), std::string(Orvane::DATABASE_FILE) + ".corrupt-").size(), 1u);
    // The value was saved with the other rows, but the damaged file is set aside as a whole and
    // nothing is salvaged from it.
    EXPECT_EQ(Orvane::Core().GetInt("before", -1), -1);
    EXPECT_TRUE(Orvane::IsPersistent());
}

TEST_F(StoredValuesRecoveryTest, DamagedPagesFailTheIntegrityCheckAndAreMovedAside) {
    testing_support::ExpectLoggedErrors();
    WriteManyRowsAndClose();
    std::string bytes = ReadBytes(DbPath());
    // Guarantees that the bytes changed below, 4096 to 4295, lie inside the file with further
    // pages after them.
    ASSERT_GT(bytes.size(), 3 * 4096u);
    // Scribble over the second page (a b-tree page), leaving the header intact.
    for (size_t i = 4096; i < 4096 + 200; ++i) bytes[i] = static_cast<char>(0xA5);
    WriteBytes(DbPath(), bytes);
    engine::Log::ClearErrors();
    Reopen();
    EXPECT_EQ(engine::Log::Errors().size(), 1u);
    EXPECT_EQ(FilesStartingWith(dir.path(), std::string(Orvane::DATABASE_FILE) + ".corrupt-").size(), 1u);
    EXPECT_FALSE(Orvane::Core().HasKey("row", "1"));
}

TEST_F(StoredValuesRecoveryTest, FileOfANewerSchemaVersionIsLeftUntouched) {
    testing_support::ExpectLoggedErrors();
    Orvane::OpenInMemory();
    // Opening the directory in SetUp may have left a database and its side files. They have to go,
    // or the CREATE TABLE below would meet an existing table or an old log.
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(DbPath() + suffix);
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(DbPath().c_str(), &db), SQLITE_OK);
        const char* sql =
            "CREATE TABLE stored_values (space INTEGER, key TEXT, sub_key TEXT, bucket TEXT, kind INTEGER, value);"
            "INSERT INTO stored_values VALUES (0, 'best_score', '', 'B', 1, 77);"
            "CREATE TABLE future_things (x);"
            "PRAGMA user_version = 7;";
        ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    }
    // Taken before the layer opens the file, to be compared byte for byte after a write, a save
    // and a close.
    const std::string before = ReadBytes(DbPath());
    ASSERT_EQ(engine::ReadDatabaseUserVersion(DbPath()), 7);
    Reopen();
    EXPECT_FALSE(Orvane::IsPersistent());
    EXPECT_EQ(engine::Log::Errors().size(), 1u);
    EXPECT_EQ(Orvane::Core().GetInt("best_score", 0), 0);  // not migrated, not read
    // The layer now runs in memory, so this write and save must work without reaching the newer
    // file.
    Orvane::Core().SetInt("best_score", 5);
    Orvane::Core().SaveBucketData();
    Orvane::Close();
    EXPECT_EQ(ReadBytes(DbPath()), before);
    EXPECT_TRUE(FilesStartingWith(dir.path(), std::string(Orvane::DATABASE_FILE) + ".corrupt").empty());
    // Opening the file for writing in write-ahead mode could leave a log beside it, so its absence
    // is checked as well as the unchanged bytes.
    EXPECT_FALSE(std::filesystem::exists(DbPath() + "-wal"));
}

TEST_F(StoredValuesRecoveryTest, UnreadableDataDirectoryKeepsValuesInMemory) {
    testing_support::ExpectLoggedErrors();
    Orvane::OpenInMemory();
    WriteBytes(dir.File("not_a_dir"), "x");
    engine::Log::ClearErrors();
    // The path given as the directory is a regular file, so no database can be created under it.
    // The open logs one error and falls back to memory, where saving has no file to write but
    // values still read back.
    Orvane::Open(dir.File("not_a_dir"));
    EXPECT_FALSE(Orvane::IsPersistent());
    EXPECT_EQ(engine::Log::Errors().size(), 1u);
    Orvane::Core().SetInt("x", 1);
    Orvane::Core().SaveBucketData();
    EXPECT_EQ(Orvane::Core().GetInt("x", 0), 1);
}

}  // namespace
