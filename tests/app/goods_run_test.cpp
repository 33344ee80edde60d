// The core loop as a newcomer plays it, through the executable: tap to play, hold a
// forward drag along the middle of the first stage for the whole round. Shoppers must
// grab goods on the way, deliver them at the truck, and every coin the leader catches
// must reach the bank.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "support/run_executable.h"
#include "support/temp_dir.h"

namespace {

using testing_support::ReadFile;

int RunGame(const std::string& args) {
    return testing_support::RunGameExecutable("--headless " + args, "/dev/null",
                                              "AISLEMOB_AUDIO=none AISLEMOB_HAPTICS=none");
}

// The first integer field of that name in the report (-1 when absent).
long long Field(const std::string& report, const std::string& name) {
    std::smatch m;
    if (!std::regex_search(report, m, std::regex("\"" + name + "\": (-?[0-9]+)"))) return -1;
    return std::stoll(m[1].str());
}

TEST(GoodsRunTest, AForwardDragAlongTheMiddleDeliversGoodsAndEveryCaughtCoinIsMoney) {
    testing_support::TempDir data("aislemob-goods");
    const std::string finger = std::string(AISLEMOB_TEST_DATA_DIR) + "/round_run/forward_drag.json";
    const std::string path = data.File("report.json");
    ASSERT_EQ(RunGame("--seconds 66 --money 0 --input " + finger + " --data-dir " + data.path() + " --report " + path),
              0);
    const std::string report = ReadFile(path);
    EXPECT_NE(report.find("\"screen\": \"STAGE_COMPLETE\""), std::string::npos) << report;
    EXPECT_NE(report.find("\"errors\": []"), std::string::npos) << report;

    const long long registered = Field(report, "registered");
    const long long grabbed = Field(report, "grabbed");
    const long long delivered = Field(report, "delivered");
    const long long spawned = Field(report, "coins_spawned");
    const long long collected = Field(report, "coins_collected");
    EXPECT_GT(registered, 30) << report;
    EXPECT_GE(grabbed, 10) << "shoppers grab goods on the way: " << report;
    EXPECT_GE(delivered, 8) << "goods reach the truck's bin: " << report;
    EXPECT_LE(delivered, grabbed) << report;
    // Five coins per landing (the shipped tuning), all shot out before the round ends.
    EXPECT_EQ(spawned, 5 * delivered) << report;
    EXPECT_GT(collected, 0) << report;
    EXPECT_LE(collected, spawned) << report;
    EXPECT_EQ(Field(report, "money"), collected) << "one unit of money per caught coin: " << report;
    EXPECT_EQ(Field(report, "money_earned"), collected) << report;
}

}  // namespace
