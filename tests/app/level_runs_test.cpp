// Every stage of the level order played as the runner plays it: a new player with no
// money taps to play and drags straight ahead for the whole round. The crowd must get
// past the stage's props to the truck (goods land in its bin), the round completes and
// nothing logs an error.
#include <gtest/gtest.h>

#include <fstream>
#include <ostream>
#include <string>
#include <vector>
#include <nlohmann/json.hpp>

#include "support/run_executable.h"
#include "support/temp_dir.h"

namespace {

struct StagePlace {
    int level, stage;
    std::string scene;
};

void PrintTo(const StagePlace& place, std::ostream* out) { *out << place.scene; }

// The level order as the game reads it: the scene list's levels, in order.
std::vector<StagePlace> ShippedStages() {
    std::ifstream in(std::string(AISLEMOB_SOURCE_ASSET_DIR) + "/Levels/SceneList.json");
    const nlohmann::json list = nlohmann::json::parse(in, nullptr, false);
    std::vector<StagePlace> places;
    if (list.is_discarded()) return places;
    int level = 0;
    for (const auto& entry : list.at("levels")) {
        int stage = 0;
        for (const auto& scene : entry.at("scenes")) places.push_back({level, stage++, scene.get<std::string>()});
        ++level;
    }
    return places;
}

class LevelRunTest : public testing::TestWithParam<StagePlace> {};

TEST_P(LevelRunTest, AForwardDragReachesTheTruckAndCompletesTheRound) {
    const StagePlace& place = GetParam();
    testing_support::TempDir data("aislemob-level-run");
    const std::string finger = std::string(AISLEMOB_TEST_DATA_DIR) + "/round_run/forward_drag.json";
    const std::string path = data.File("report.json");
    ASSERT_EQ(testing_support::RunHeadlessGame("--seconds 66 --money 0 --level " + std::to_string(place.level) +
                                               " --stage " + std::to_string(place.stage) + " --input " + finger +
                                               " --data-dir " + data.path() + " --report " + path),
              0);
    const nlohmann::json report = nlohmann::json::parse(testing_support::ReadFile(path), nullptr, false);
    ASSERT_FALSE(report.is_discarded()) << "no report for " << place.scene;
    EXPECT_EQ(report["errors"], nlohmann::json::array()) << place.scene;
    EXPECT_EQ(report["scenario"], "l" + std::to_string(place.level) + "s" + std::to_string(place.stage));
    EXPECT_EQ(report["rounds_completed"], 1) << place.scene;
    EXPECT_TRUE(report["screen"] == "STAGE_COMPLETE" || report["screen"] == "LEVEL_COMPLETE") << report["screen"];
    EXPECT_GT(report["items"]["grabbed"].get<int>(), 0) << place.scene;
    EXPECT_GT(report["items"]["delivered"].get<int>(), 0) << place.scene << ": the crowd never got to the truck";
}

INSTANTIATE_TEST_SUITE_P(Shipped, LevelRunTest, testing::ValuesIn(ShippedStages()),
                         [](const testing::TestParamInfo<StagePlace>& param) { return param.param.scene; });

TEST(LevelOrderTest, EightLevelsOfTwoOrThreeStages) {
    const std::vector<StagePlace> places = ShippedStages();
    ASSERT_FALSE(places.empty());
    std::vector<int> stages(static_cast<size_t>(places.back().level + 1), 0);
    for (const StagePlace& p : places) ++stages[static_cast<size_t>(p.level)];
    EXPECT_GE(stages.size(), 8u);
    for (size_t level = 0; level < stages.size(); ++level) {
        EXPECT_GE(stages[level], 2) << "level " << level;
        EXPECT_LE(stages[level], 3) << "level " << level;
    }
}

}  // namespace
