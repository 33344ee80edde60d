// Trouble opening or writing the save that is not the save's fault: a lock held by
// another connection, something in the way of the journal, a dangling link, a full
// disk, a read-only folder. The file is left exactly as it was (never moved aside),
// the run goes on in memory with one error naming the path, and a good save is read
// whenever it can be.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

#include "orvane_test_support.h"
#include "platform/core/log.h"
#include "platform/publisher/orvane.h"
#include "platform/publisher/stored_value_store.h"
#include "support/invariants.h"

namespace {

using engine::Orvane;
using publisher_testing::FilesStartingWith;
using publisher_testing::OrvaneDirTest;
using publisher_testing::ReadBytes;

class StoredValuesTroubleTest : public OrvaneDirTest {
protected:
    // A good save holding level 7, closed so that the main file has everything.
    void WriteGoodSave() {
        Orvane::Core().SetInt("level", 7);
        Orvane::Core().SaveBucketData();
        Orvane::Close();
        ASSERT_FALSE(std::filesystem::exists(DbPath() + "-wal"));
        m_goodBytes = ReadBytes(DbPath());
        ASSERT_FALSE(m_goodBytes.empty());
        engine::Log::ClearErrors();
    }
    void ExpectLeftAlone() {
        EXPECT_EQ(ReadBytes(DbPath()), m_goodBytes);
        EXPECT_TRUE(FilesStartingWith(dir.path(), std::string(Orvane::DATABASE_FILE) + ".corrupt").empty());
    }
    void ExpectOneErrorNaming(const std::string& fragment) {
        ASSERT_EQ(engine::Log::Errors().size(), 1u);
        const std::string& e = engine::Log::Errors()[0];
        EXPECT_NE(e.find(DbPath()), std::string::npos) << e;
        EXPECT_NE(e.find(fragment), std::string::npos) << e;
        EXPECT_NE(e.find("left as it is"), std::string::npos) << e;
    }
    // Runs body in a child process (limits and identities stay there); its exit
    // status is the number of the first check that failed, 0 when all held.
    static int InChild(const std::function<int()>& body) {
        Orvane::OpenInMemory();  // no open file crosses the fork
        const pid_t pid = fork();
        if (pid == 0) _exit(body());
        int status = 0;
        waitpid(pid, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    }
    std::string m_goodBytes;
};

TEST_F(StoredValuesTroubleTest, ALockHeldElsewhereLeavesTheSaveAndKeepsTheRunInMemory) {
    WriteGoodSave();
    // Another connection that keeps the file locked, as a second process would.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(DbPath().c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE;", nullptr, nullptr, nullptr),
              SQLITE_OK);
    Reopen();
    EXPECT_FALSE(Orvane::IsPersistent());
    ExpectOneErrorNaming("locked");
    Orvane::Core().SetInt("level", 9);
    Orvane::Core().SaveBucketData();
    EXPECT_EQ(Orvane::Core().GetInt("level", 0), 9);  // the run goes on with its own values
    Orvane::OpenInMemory();
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    ExpectLeftAlone();
    // Once the lock is gone the next run carries on from the save.
    engine::Log::ClearErrors();
    Reopen();
    EXPECT_TRUE(Orvane::IsPersistent());
    EXPECT_TRUE(engine::Log::Errors().empty());
    EXPECT_EQ(Orvane::Core().GetInt("level", 0), 7);
}

TEST_F(StoredValuesTroubleTest, ADirectoryWhereTheJournalGoesLeavesTheSave) {
    testing_support::ExpectLoggedErrors();
    WriteGoodSave();
    std::filesystem::create_directory(DbPath() + "-wal");
    Reopen();
    EXPECT_FALSE(Orvane::IsPersistent());
    ExpectOneErrorNaming("-wal");
    Orvane::Core().SetInt("level", 2);
    Orvane::Core().SaveBucketData();
    Orvane::OpenInMemory();
    ExpectLeftAlone();
    EXPECT_TRUE(std::filesystem::is_directory(DbPath() + "-wal"));
    std::filesystem::remove(DbPath() + "-wal");
    Reopen();
    EXPECT_EQ(Orvane::Core().GetInt("level", 0), 7);
}

TEST_F(StoredValuesTroubleTest, ADanglingLinkIsNeitherDeletedNorFollowed) {
    testing_support::ExpectLoggedErrors();
    Orvane::OpenInMemory();
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(DbPath() + suffix);
    const std::string target = dir.File("elsewhere.db");
    std::filesystem::create_symlink(target, DbPath());
    engine::Log::ClearErrors();
    Reopen();
    EXPECT_FALSE(Orvane::IsPersistent());
    ExpectOneErrorNaming("symbolic link");
    Orvane::Core().SetInt("level", 3);
    Orvane::Core().SaveBucketData();
    Orvane::OpenInMemory();
    EXPECT_TRUE(std::filesystem::is_symlink(DbPath()));
    EXPECT_FALSE(std::filesystem::exists(target));
    EXPECT_TRUE(FilesStartingWith(dir.path(), std::string(Orvane::DATABASE_FILE) + ".corrupt").empty());
}

TEST_F(StoredValuesTroubleTest, AFullDiskAtStartUpReadsTheSaveAndLeavesIt) {
    WriteGoodSave();
    const std::string path = dir.path();
    const int failed = InChild([&] {
        // Every write past the first bytes of any file fails, as on a full disk.
        signal(SIGXFSZ, SIG_IGN);
        rlimit limit{16, 16};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return 1;
        engine::Log::ClearErrors();
        Orvane::Open(path);
        if (Orvane::IsPersistent()) return 2;
        if (Orvane::Core().GetInt("level", 0) != 7) return 3;  // the save is read
        if (engine::Log::Errors().size() != 1) return 4;
        Orvane::Core().SetInt("level", 8);
        Orvane::Core().SaveBucketData();
        Orvane::Close();
        return 0;
    });
    EXPECT_EQ(failed, 0);
    ExpectLeftAlone();
    Reopen();
    EXPECT_EQ(Orvane::Core().GetInt("level", 0), 7);
}

TEST_F(StoredValuesTroubleTest, AReadOnlyFolderStillReadsItsSave) {
    WriteGoodSave();
    const std::string path = dir.path();
    const int failed = InChild([&] {
        // Root writes anywhere: the check runs as an ordinary user.
        if (geteuid() == 0) {
            if (chmod(path.c_str(), 0555) != 0 || chmod((path + "/" + Orvane::DATABASE_FILE).c_str(), 0444) != 0) {
                return 1;
            }
            if (setgid(65534) != 0 || setuid(65534) != 0) return 2;
        } else if (chmod(path.c_str(), 0555) != 0) {
            return 1;
        }
        engine::Log::ClearErrors();
        Orvane::Open(path);
        if (Orvane::Core().GetInt("level", 0) != 7) return 3;
        if (engine::Log::Errors().empty()) return 4;
        Orvane::Close();
        return 0;
    });
    chmod(path.c_str(), 0700);
    chmod(DbPath().c_str(), 0644);
    EXPECT_EQ(failed, 0);
    ExpectLeftAlone();
}

TEST_F(StoredValuesTroubleTest, ASaveThatFailsIsTriedAgainAtTheNextSavePoint) {
    const std::string path = dir.path();
    const int failed = InChild([&] {
        signal(SIGXFSZ, SIG_IGN);
        engine::Log::ClearErrors();
        Orvane::Open(path);
        if (!Orvane::IsPersistent()) return 1;
        struct stat info {};
        // No more room than the journal already takes.
        stat((path + "/" + Orvane::DATABASE_FILE + "-wal").c_str(), &info);
        rlimit full{static_cast<rlim_t>(info.st_size), RLIM_INFINITY};
        if (setrlimit(RLIMIT_FSIZE, &full) != 0) return 2;
        Orvane::Core().SetString("note", std::string(20000, 'x'));
        Orvane::Core().SaveBucketData();
        if (engine::Log::Errors().size() != 1) return 3;
        // Room again: the next save point writes what the failed one could not.
        rlimit room{RLIM_INFINITY, RLIM_INFINITY};
        if (setrlimit(RLIMIT_FSIZE, &room) != 0) return 4;
        Orvane::Core().SetInt("level", 4);
        Orvane::Core().SaveBucketData();
        Orvane::Close();
        if (!Orvane::UnsavedAtClose().empty()) return 5;
        return 0;
    });
    EXPECT_EQ(failed, 0);
    Reopen();
    EXPECT_EQ(Orvane::Core().GetString("note", ""), std::string(20000, 'x'));
    EXPECT_EQ(Orvane::Core().GetInt("level", 0), 4);
}

TEST_F(StoredValuesTroubleTest, WritesStillFailingAtCloseAreReportedWithThePath) {
    const std::string path = dir.path();
    const std::string db = DbPath();
    const int failed = InChild([&] {
        signal(SIGXFSZ, SIG_IGN);
        Orvane::Open(path);
        struct stat info {};
        stat((db + "-wal").c_str(), &info);
        rlimit full{static_cast<rlim_t>(info.st_size), RLIM_INFINITY};
        if (setrlimit(RLIMIT_FSIZE, &full) != 0) return 1;
        Orvane::Core().SetString("note", std::string(20000, 'x'));
        Orvane::Core().SaveBucketData();
        Orvane::Close();
        if (Orvane::UnsavedAtClose().find(db) == std::string::npos) return 2;
        return 0;
    });
    EXPECT_EQ(failed, 0);
}

}  // namespace
