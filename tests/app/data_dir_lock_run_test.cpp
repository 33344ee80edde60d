// Two copies of the game on one data folder: the second is refused, or with
// --read-only runs on what the first saved and writes nothing.
#include <gtest/gtest.h>

#include <string>

#include "platform/device/data_dir_lock.h"
#include "support/run_executable.h"
#include "support/temp_dir.h"

namespace {

using testing_support::ReadFile;

int RunGame(const std::string& args, const std::string& output = "/dev/null") {
    return testing_support::RunGameExecutable("--headless " + args, output,
                                              "AISLEMOB_AUDIO=none AISLEMOB_HAPTICS=none");
}

bool Has(const std::string& text, const std::string& fragment) { return text.find(fragment) != std::string::npos; }

TEST(DataDirLockRunTest, ASecondCopyOnAHeldFolderIsRefusedOrRunsReadOnly) {
    testing_support::TempDir data("aislemob-twice");
    const std::string report = data.File("report.json");
    // The first copy saves a stage to start on.
    ASSERT_EQ(RunGame("--seconds 1 --level 1 --stage 1 --data-dir " + data.path()), 0);

    engine::DataDirLock firstCopy;  // stands in for a first copy that is still running
    std::string error;
    ASSERT_TRUE(firstCopy.Acquire(data.path(), error)) << error;

    const std::string output = data.File("output.txt");
    EXPECT_EQ(RunGame("--seconds 1 --data-dir " + data.path(), output), 1);
    const std::string message = ReadFile(output);
    EXPECT_TRUE(Has(message, "in use")) << message;
    EXPECT_TRUE(Has(message, std::to_string(::getpid()))) << message;

    // Read-only: the saved stage is there, and what this run changes is not kept.
    ASSERT_EQ(RunGame("--read-only --seconds 1 --data-dir " + data.path() + " --report " + report), 0);
    EXPECT_TRUE(Has(ReadFile(report), "\"scenario\": \"l1s1\"")) << ReadFile(report);
    ASSERT_EQ(RunGame("--read-only --seconds 1 --level 3 --stage 0 --data-dir " + data.path() + " --report " + report),
              0);
    EXPECT_TRUE(Has(ReadFile(report), "\"scenario\": \"l3s0\"")) << ReadFile(report);
    EXPECT_EQ(engine::DataDirLock::HolderOf(data.path()), ::getpid()) << "the read-only run took nothing";
    firstCopy.Release();

    ASSERT_EQ(RunGame("--seconds 1 --data-dir " + data.path() + " --report " + report), 0);
    EXPECT_TRUE(Has(ReadFile(report), "\"scenario\": \"l1s1\""))
        << "the read-only run saved nothing: " << ReadFile(report);
}

TEST(DataDirLockRunTest, ReadOnlyNeedsAnExplicitFolder) { EXPECT_EQ(RunGame("--read-only --frames 1"), 2); }

}  // namespace
