/*
 * Checks what the Analytics component does when it is made, at its first tick and when the
 * application resumes. The social network keeps static state, so the fixture resets it before and
 * after each test.
 */
#include <gtest/gtest.h>

#include "platform/core/game_object.h"
#include "platform/publisher/social_network.h"
#include "services/save/analytics.h"
#include "support/world_fixture.h"

namespace {

class AnalyticsComponentTest : public testing_support::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        engine::SocialNetwork::Reset();
    }
    void TearDown() override {
        engine::SocialNetwork::Reset();
        WorldFixture::TearDown();
    }
};

TEST_F(AnalyticsComponentTest, BeingMadeSetsTheTargetFrameRate) {
    // If the world already started at the target rate, the check below would prove nothing.
    ASSERT_NE(world->time().targetFrameRate, Analytics::TARGET_FRAME_RATE);
    Make("Analytics")->AddComponent<Analytics>();
    EXPECT_EQ(world->time().targetFrameRate, 60);
}

TEST_F(AnalyticsComponentTest, FirstTickInitialisesAndReportsOneActivationThenOnePerResume) {
    auto* analytics = Make("Analytics")->AddComponent<Analytics>();
    analytics->OnApplicationPause(false);  // before the first tick: not initialised yet
    EXPECT_EQ(engine::SocialNetwork::ActivationCount(), 0);
    Step();
    EXPECT_TRUE(engine::SocialNetwork::IsInitialized());
    EXPECT_EQ(engine::SocialNetwork::ActivationCount(), 1);
    // Going into the pause reports nothing; only the resume after it raises the count from 1 to 2.
    analytics->OnApplicationPause(true);
    EXPECT_EQ(engine::SocialNetwork::ActivationCount(), 1);
    analytics->OnApplicationPause(false);
    EXPECT_EQ(engine::SocialNetwork::ActivationCount(), 2);
}

}  // namespace
