/*
 * Checks that a lock file holding a process id gives one holder at a time the right to a data
 * folder. The tests acquire the lock in a temporary folder, then read the file back through the
 * static HolderOf, which needs no lock object. They cover release and retaking, refusal of a
 * second holder, takeover from a process that has ended, and a folder where no file can be made.
 */
#include "platform/device/data_dir_lock.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/temp_dir.h"

namespace {

using engine::DataDirLock;

TEST(DataDirLockTest, TakingAFolderWritesOurProcessIdAndReleasingRemovesTheFile) {
    testing_support::TempDir dir("aislemob-lock");
    DataDirLock lock;
    std::string error;
    ASSERT_TRUE(lock.Acquire(dir.path(), error)) << error;
    EXPECT_EQ(DataDirLock::HolderOf(dir.path()), ::getpid());
    lock.Release();
    EXPECT_FALSE(std::filesystem::exists(dir.File(DataDirLock::FILE_NAME)));
    EXPECT_TRUE(lock.Acquire(dir.path(), error)) << "a released folder can be taken again: " << error;
}

TEST(DataDirLockTest, ASecondHolderIsRefusedWithTheFirstOnesProcessAndTheWayOut) {
    testing_support::TempDir dir("aislemob-lock");
    // Both locks live in one process, so a matching process id alone must not let the second one
    // in.
    DataDirLock first, second;
    std::string error;
    ASSERT_TRUE(first.Acquire(dir.path(), error)) << error;
    EXPECT_FALSE(second.Acquire(dir.path(), error));
    EXPECT_FALSE(second.held());
    EXPECT_NE(error.find(dir.path()), std::string::npos) << error;
    EXPECT_NE(error.find("process " + std::to_string(::getpid())), std::string::npos) << error;
    EXPECT_NE(error.find("--read-only"), std::string::npos) << error;
    EXPECT_EQ(DataDirLock::HolderOf(dir.path()), ::getpid()) << "the refused one left the holder's file alone";
}

TEST(DataDirLockTest, ALockLeftByADeadProcessIsTakenOver) {
    testing_support::TempDir dir("aislemob-lock");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // _exit runs no destructors, so the child's lock object gets no chance to remove the file.
    // Exit code 3 reports a failed Acquire to the parent.
    if (child == 0) {
        // Dies holding the folder, without releasing it: a crash or a kill -9.
        DataDirLock lock;
        std::string error;
        ::_exit(lock.Acquire(dir.path(), error) ? 0 : 3);
    }
    int status = 0;
    // Waiting also reaps the child; until then its id would still belong to a zombie process.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ASSERT_EQ(DataDirLock::HolderOf(dir.path()), child) << "the dead run's lock file is still there";

    DataDirLock lock;
    std::string error;
    ASSERT_TRUE(lock.Acquire(dir.path(), error)) << error;
    EXPECT_EQ(lock.previousHolder(), child);
    EXPECT_EQ(DataDirLock::HolderOf(dir.path()), ::getpid());
}

TEST(DataDirLockTest, AFolderThatCannotHoldALockFileSaysWhy) {
    DataDirLock lock;
    std::string error;
    // Ordinary calls cannot create folders under /proc, so this fails whatever the user's rights.
    EXPECT_FALSE(lock.Acquire("/proc/no-such-folder", error));
    EXPECT_NE(error.find("/proc/no-such-folder/aislemob.lock"), std::string::npos) << error;
}

}  // namespace
