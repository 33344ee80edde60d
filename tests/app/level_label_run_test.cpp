// The start and game screens say which level and stage is on the floor, counted
// from 1: "Level 2 – 1" for the first stage of the second level.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "game_runner.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/ui/text.h"
#include "support/temp_dir.h"
#include "ui/screens/game_screen_manager.h"
#include "ui/widgets/level_label.h"

namespace {

// A world with no label, or a label with no text object, yields a marker string, so the test fails
// on a readable mismatch instead of dereferencing null.
std::string ShownLabel(engine::World& world) {
    LevelLabel* label = world.FindObjectOfType<LevelLabel>();
    if (!label || !label->m_text) return "<no label>";
    return label->m_text->text();
}

TEST(LevelLabelRunTest, TheStartAndGameScreensShowTheLevelAndStageFromOne) {
    // Format takes indexes counted from 0 and adds one to each; the escape is the en dash between
    // them.
    EXPECT_EQ(LevelLabel::Format(0, 0), "Level 1 \u2013 1");
    EXPECT_EQ(LevelLabel::Format(1, 0), "Level 2 \u2013 1");

    engine::Log::SetInfoEcho(false);
    testing_support::TempDir data("aislemob-label");
    const std::string finger = data.File("tap.json");
    std::ofstream(finger) << R"([{"t": 1.0, "type": "down", "x": 0.5, "y": 0.7}, {"t": 1.1, "type": "up"}])";
    for (const bool tap : {false, true}) {
        CommandLine o;
        o.headless = true;
        o.dataDir = data.path();
        o.seconds = 2.0;
        // Counted from 0 as well, so level 1 and stage 2 must be shown as "Level 2 – 3".
        o.level = 1;
        o.stage = 2;
        // The tap comes at 1.0 s of a 2 s run, leaving time for the screen change; without it the
        // run must still be on the start screen.
        if (tap) o.inputPath = finger;
        GameRunner runner(o);
        std::string error;
        ASSERT_TRUE(runner.StartUp(error)) << error;
        runner.RunLoop();
        EXPECT_EQ(GameScreenManager::CurrentScreenID(),
                  tap ? GameScreenManager::ScreenID::GAME_SCREEN : GameScreenManager::ScreenID::START_SCREEN);
        EXPECT_EQ(ShownLabel(*runner.world()), "Level 2 \u2013 3");
        ASSERT_TRUE(runner.ShutDown(error)) << error;
    }
}

}  // namespace
