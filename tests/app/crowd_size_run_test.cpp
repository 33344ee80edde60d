// --crowd as a player or a benchmark uses it, through the executable: the main game's
// stage and the crowd playground start with that many pawns, and key A adds one.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "support/run_executable.h"
#include "support/temp_dir.h"

namespace {

using testing_support::ReadFile;

int RunGame(const std::string& args) { return testing_support::RunHeadlessGame(args); }
bool Has(const std::string& report, const std::string& fragment) { return testing_support::Contains(report, fragment); }

TEST(CrowdSizeRunTest, TheMainGamesStageStartsWithTheCrowdAskedFor) {
    testing_support::TempDir data("aislemob-crowd");
    const std::string path = data.File("report.json");
    ASSERT_EQ(RunGame("--seconds 1 --crowd 150 --data-dir " + data.path() + " --report " + path), 0);
    const std::string report = ReadFile(path);
    // 150 crowd pawns and the leader, placed on rings past the table's 121 places.
    EXPECT_TRUE(Has(report, "\"size\": 151")) << report;
    EXPECT_TRUE(Has(report, "\"errors\": []")) << report;
    // The setting is for that run only: the next one has the tuned crowd again.
    ASSERT_EQ(RunGame("--seconds 1 --data-dir " + data.path() + " --report " + path), 0);
    EXPECT_TRUE(Has(ReadFile(path), "\"size\": 13")) << ReadFile(path);
}

TEST(CrowdSizeRunTest, ThePlaygroundTakesTheCrowdSizeAndKeyAAddsAPawn) {
    testing_support::TempDir data("aislemob-crowd");
    const std::string finger = data.File("key_a.json");
    std::ofstream(finger) << R"([{"t": 0.5, "type": "key", "key": "a"}, {"t": 1.0, "type": "key", "key": "a"}])";
    const std::string path = data.File("report.json");
    ASSERT_EQ(RunGame("--seconds 2 --scene CrowdPlayground --crowd 40 --input " + finger + " --data-dir " +
                      data.path() + " --report " + path),
              0);
    const std::string report = ReadFile(path);
    EXPECT_TRUE(Has(report, "\"size\": 43")) << "40 pawns, the leader and two added by A: " << report;
    EXPECT_TRUE(Has(report, "\"errors\": []")) << report;
}

}  // namespace
