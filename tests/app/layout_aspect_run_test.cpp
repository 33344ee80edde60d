// The shipped screens fit windows from 9:21 to 21:9: played to the end of a round,
// every control and panel of the stage-complete screen lies inside the window.
#include <gtest/gtest.h>

#include <string>

#include "game_runner.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/ui/ui_system.h"
#include "support/temp_dir.h"
#include "ui/screens/game_screen_manager.h"

namespace {

TEST(LayoutAspectRunTest, TheStageCompleteScreenFitsWideAndTallWindows) {
    const std::string finger = std::string(AISLEMOB_TEST_DATA_DIR) + "/round_run/whole_round.json";
    struct Size {
        int width, height;
    } sizes[] = {{960, 400}, {2100, 900}, {412, 960}, {540, 960}};
    for (const Size size : sizes) {
        engine::Log::SetInfoEcho(false);
        testing_support::TempDir data("aislemob-aspect");
        CommandLine o;
        o.headless = true;
        o.dataDir = data.path();
        o.seconds = 63.0;
        o.inputPath = finger;
        o.width = size.width;
        o.height = size.height;
        GameRunner runner(o);
        std::string error;
        ASSERT_TRUE(runner.StartUp(error)) << error;
        runner.RunLoop();
        ASSERT_EQ(GameScreenManager::CurrentScreenID(), GameScreenManager::ScreenID::STAGE_COMPLETE);
        engine::UiSystem* ui = runner.world()->GetSystem<engine::UiSystem>();
        ASSERT_NE(ui, nullptr);
        int checked = 0;
        for (const engine::UiNode& n : ui->Layout(*runner.world())) {
            // The full-screen backdrop is as big as the window by design; the rest must fit in it.
            const std::string path = n.object->Path();
            if (path.find("StageCompleteScreen/") == std::string::npos) continue;
            ++checked;
            EXPECT_GE(n.screenRect.x, -0.5f) << path << " at " << size.width << "x" << size.height;
            EXPECT_GE(n.screenRect.y, -0.5f) << path << " at " << size.width << "x" << size.height;
            EXPECT_LE(n.screenRect.x + n.screenRect.width, static_cast<float>(size.width) + 0.5f)
                << path << " at " << size.width << "x" << size.height;
            EXPECT_LE(n.screenRect.y + n.screenRect.height, static_cast<float>(size.height) + 0.5f)
                << path << " at " << size.width << "x" << size.height;
        }
        EXPECT_GT(checked, 2) << size.width << "x" << size.height;
        ASSERT_TRUE(runner.ShutDown(error)) << error;
    }
}

}  // namespace
