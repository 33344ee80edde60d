/*
 * Exercises the score singleton: a running score, a saved best and a session best, the bests being
 * held per placement. UpdateScores moves the running score into the bests, and ChangePlacement
 * picks which bests are read. The fixture subscribes to both events before a test body runs, so
 * tests compare what was announced with what the getters return.
 */
#include "economy/score/score_manager.h"

#include <gtest/gtest.h>

#include "economy/economy_fixture.h"

namespace {

using ZBGameplay::ScoreManager;

class ScoreManagerTest : public economy_testing::EconomyFixture {
protected:
    void SetUp() override {
        EconomyFixture::SetUp();
        connections +=
            ScoreManager::ScoreChanged.Connect(IntDelegate::FromCallable(this, [this](int s) { scores.push_back(s); }));
        connections +=
            ScoreManager::PlacementChanged.Connect(BasicDelegate::FromCallable(this, [this] { ++placementChanges; }));
    }
    void TearDown() override {
        // The callbacks write to this object's members, so they are disconnected before the base
        // fixture comes down.
        connections.reset();
        EconomyFixture::TearDown();
    }
    std::vector<int> scores;
    int placementChanges = 0;
    SubscriptionSet connections;
};

TEST_F(ScoreManagerTest, StartsOnTheDefaultPlacementWithNothing) {
    ScoreManager* s = ScoreManager::Instance();
    EXPECT_EQ(s->Placement(), "Detaulf");
    EXPECT_EQ(s->Score(), 0);
    EXPECT_EQ(s->BestScore(), 0);
    EXPECT_EQ(s->BestSessionScore(), 0);
}

TEST_F(ScoreManagerTest, AddAndSetAnnounceTheNewScoreOnlyOnChange) {
    ScoreManager* s = ScoreManager::Instance();
    s->AddScore(5);
    s->AddScore(0);
    s->SetScore(5);
    s->SetScore(9);
    // Four calls leave three events: 5 is announced twice although the score reaches it only once.
    EXPECT_EQ(scores, (std::vector<int>{5, 5, 9}));
    EXPECT_EQ(s->Score(), 9);
}

TEST_F(ScoreManagerTest, UpdateScoresKeepsBestsAndStartsAgain) {
    ScoreManager* s = ScoreManager::Instance();
    s->SetScore(40);
    s->UpdateScores();
    EXPECT_EQ(s->Score(), 0);
    EXPECT_EQ(s->BestScore(), 40);
    EXPECT_EQ(s->BestSessionScore(), 40);
    // Drops the 40, so the last check shows 30 alone and no event for the return to 0.
    scores.clear();
    s->SetScore(30);
    s->UpdateScores();
    EXPECT_EQ(s->BestScore(), 40);
    EXPECT_EQ(s->BestSessionScore(), 40);
    EXPECT_EQ(scores, std::vector<int>{30}) << "UpdateScores raises nothing";
}

TEST_F(ScoreManagerTest, TheBestScoreSurvivesARestartButTheSessionBestDoesNot) {
    ScoreManager::Instance()->SetScore(70);
    ScoreManager::Instance()->UpdateScores();
    // Saving comes before the restart; otherwise the 70 might not be there to read back.
    engine::Orvane::Core().SaveBucketData();
    Restart();
    ScoreManager* s = ScoreManager::Instance();
    EXPECT_EQ(s->BestScore(), 70);
    EXPECT_EQ(s->BestSessionScore(), 0);
}

TEST_F(ScoreManagerTest, PlacementsKeepSeparateTables) {
    ScoreManager* s = ScoreManager::Instance();
    s->SetScore(12);
    s->UpdateScores();
    s->ChangePlacement("hard");
    EXPECT_EQ(placementChanges, 1);
    EXPECT_EQ(s->BestScore(), 0);
    EXPECT_EQ(s->BestSessionScore(), 0);
    s->SetScore(8);
    s->UpdateScores();
    // With no argument the current placement is read, here "hard".
    EXPECT_EQ(s->GetBestScore(), 8);
    EXPECT_EQ(s->GetBestScore("hard"), 8);
    EXPECT_EQ(s->GetBestScore("Detaulf"), 12);
    // A placement that was never played reads as 0.
    EXPECT_EQ(s->GetBestScore("never"), 0);

    s->ChangePlacement("Detaulf");
    EXPECT_EQ(s->BestScore(), 12);
    EXPECT_EQ(s->BestSessionScore(), 12) << "the session table keeps each placement's best";
}

TEST_F(ScoreManagerTest, ChangingToTheCurrentPlacementDoesNothing) {
    ScoreManager* s = ScoreManager::Instance();
    s->SetScore(3);
    scores.clear();
    s->ChangePlacement("Detaulf");
    EXPECT_EQ(placementChanges, 0);
    EXPECT_EQ(s->Score(), 3);
    EXPECT_TRUE(scores.empty());
}

TEST_F(ScoreManagerTest, ABestWrittenOnlyToTheDeviceKeyIsStillFound) {
    // The key is "bestScore" followed by the placement name. No UpdateScores has run, so 55 can
    // come only from this store.
    engine::Orvane::Core().KeyValueStore().SetInt("bestScoreDetaulf", 55);
    EXPECT_EQ(ScoreManager::Instance()->BestScore(), 55);
}

}  // namespace
