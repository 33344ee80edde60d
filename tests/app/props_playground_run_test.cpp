// The props' showcase scene as the runner plays it: the crowd is dragged forward over
// the travelator, past the turntable, slide, revolving door, piñata, crate and
// mannequin, and the run ends without errors.
#include <gtest/gtest.h>

#include <string>

#include "support/run_executable.h"
#include "support/temp_dir.h"

namespace {

TEST(PropsPlaygroundRunTest, AForwardDragThroughTheShowcaseRunsWithoutErrors) {
    testing_support::TempDir data("aislemob-props");
    const std::string finger = std::string(AISLEMOB_TEST_DATA_DIR) + "/props/forward_drag.json";
    const std::string path = data.File("report.json");
    ASSERT_EQ(testing_support::RunGameExecutable("--headless --scene PropsPlayground --seconds 10 --input " + finger +
                                                     " --data-dir " + data.path() + " --report " + path,
                                                 "/dev/null", "AISLEMOB_AUDIO=none AISLEMOB_HAPTICS=none"),
              0);
    const std::string report = testing_support::ReadFile(path);
    EXPECT_NE(report.find("\"scene\": \"PropsPlayground\""), std::string::npos) << report;
    EXPECT_NE(report.find("\"errors\": []"), std::string::npos) << report;
}

}  // namespace
