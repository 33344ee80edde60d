/*
 * Checks the level and stage counters: where they start, how completing a stage moves them, and
 * how they reach the database. The manager is driven through its calls, and the stored rows are
 * then read by a separate query on the file, so a value held just in memory can't pass for a
 * stored one.
 */
#include <gtest/gtest.h>

#include "orvane_test_support.h"
#include "platform/publisher/orvane.h"

namespace {

using engine::Orvane;
using publisher_testing::OrvaneDirTest;

class ProgressManagerTest : public OrvaneDirTest {
protected:
    engine::ProgressManager& Progress() { return Orvane::GameCore().ProgressManager(); }
};

TEST_F(ProgressManagerTest, FirstRunStartsAtLevelZeroStageZero) {
    EXPECT_EQ(Progress().GetCurrentLevel(), 0);
    EXPECT_EQ(Progress().GetCurrentStage(), 0);
}

// One starting position and level size, with the position expected after a single completed stage.
struct CompletionCase {
    int level, stage, levelSize;
    int expectedLevel, expectedStage;
};

TEST_F(ProgressManagerTest, CompleteStageAdvancesAndWrapsAtTheLevelSize) {
    const CompletionCase cases[] = {
        {0, 0, 3, 0, 1},                   // more stages follow
        {0, 1, 3, 0, 2}, {0, 2, 3, 1, 0},  // last stage of the level
        {4, 0, 1, 5, 0},                   // one-stage level
        {2, 5, 0, 2, 6},                   // no size known: only the stage advances
    };
    // Both counters are overridden first, so each row stands alone. With 3 stages, stage 1 becomes
    // 2, but stage 2 would become 3, which equals the size, so the level goes up and the stage
    // returns to 0. A size of 0 never wraps: stage 5 becomes 6.
    for (const auto& c : cases) {
        Progress().OverrideLevel(c.level);
        Progress().OverrideStage(c.stage);
        Progress().CompleteStage(c.levelSize);
        EXPECT_EQ(Progress().GetCurrentLevel(), c.expectedLevel) << c.level << "/" << c.stage << " of " << c.levelSize;
        EXPECT_EQ(Progress().GetCurrentStage(), c.expectedStage) << c.level << "/" << c.stage << " of " << c.levelSize;
    }
}

TEST_F(ProgressManagerTest, ProgressIsDurableWithoutAnExplicitSave) {
    Progress().CompleteStage(1);
    // The first call ends a one-stage level and gives level 1, stage 0; this one moves to stage 1
    // of 2. Both rows must then read 1 although SaveBucketData is never called.
    Progress().CompleteStage(2);
    EXPECT_EQ(publisher_testing::Query(DbPath(),
                                       "SELECT value FROM stored_values WHERE key = "
                                       "'progress_manager_level_index'"),
              std::vector<std::string>{"1"});
    EXPECT_EQ(publisher_testing::Query(DbPath(),
                                       "SELECT value FROM stored_values WHERE key = "
                                       "'progress_manager_stage_index'"),
              std::vector<std::string>{"1"});
}

TEST_F(ProgressManagerTest, StartAndFailLeaveProgressAsItIsAndAreReported) {
    Progress().OverrideLevel(3);
    // The count is taken after the override and compared as a difference, so events sent earlier
    // don't matter: start and fail add one each.
    uint64_t sent = Orvane::Analytics().EventsSent();
    Progress().StartStage();
    Progress().FailStage();
    EXPECT_EQ(Progress().GetCurrentLevel(), 3);
    EXPECT_EQ(Progress().GetCurrentStage(), 0);
    EXPECT_EQ(Orvane::Analytics().EventsSent(), sent + 2);
}

TEST_F(ProgressManagerTest, StoredProgressKeysBelongToThePublisherBucket) {
    Progress().OverrideLevel(2);
    EXPECT_EQ(publisher_testing::Query(DbPath(),
                                       "SELECT bucket FROM stored_values WHERE key = "
                                       "'progress_manager_level_index'"),
              std::vector<std::string>{"BUCKET_PUBLISHER"});
}

}  // namespace
