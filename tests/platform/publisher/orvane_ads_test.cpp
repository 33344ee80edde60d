/*
 * Drives adverts through a stepped world and records which callbacks run, and in what order. A
 * request puts up a placeholder, stepping the world past the placeholder time takes it down, and
 * the success or finished callback then adds its word to the recorder. Failing requests and a
 * placeholder time of zero report inside the call itself. The tests mostly compare the whole event
 * list, so a callback that is missing, extra or out of order shows up.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include "platform/publisher/orvane_ads.h"
#include "support/world_fixture.h"

namespace {

using engine::OrvaneAds;

class OrvaneAdsTest : public testing_support::WorldFixture {
protected:
    OrvaneAds ads;
    testing_support::Recorder rec;
    void SetUp() override {
        WorldFixture::SetUp();
        // The constructor takes its failure setting from the environment, so it is set here to
        // keep these tests independent of the shell they run in.
        ads.SetFailRequests(false);
        ads.SetPlaceholderSeconds(1.0f);
    }
};

TEST_F(OrvaneAdsTest, RewardedAdShowsALabelledPlaceholderThenPaysInRealTime) {
    ads.ShowRewardAd(
        "upgrade_speed", [&] { rec.Add("success"); }, [&] { rec.Add("fail"); });
    ASSERT_TRUE(ads.Placeholder().showing);
    EXPECT_NE(ads.Placeholder().label.find("ADVERT PLACEHOLDER"), std::string::npos);
    EXPECT_NE(ads.Placeholder().label.find("upgrade_speed"), std::string::npos);
    world->time().timeScale = 0.0f;  // adverts play while the game is paused
    // 30 steps of 1/60 s make 0.5 s, half of the 1 s placeholder. The 32 steps further down bring
    // the total to 62/60, about 1.03 s, just past its end. With timeScale at 0, scaled time would
    // never get there.
    Step(30, 1.0f / 60.0f);
    EXPECT_TRUE(rec.events.empty());
    EXPECT_TRUE(ads.Placeholder().showing);
    Step(32, 1.0f / 60.0f);
    EXPECT_EQ(rec.events, std::vector<std::string>{"success"});
    EXPECT_FALSE(ads.Placeholder().showing);
}

TEST_F(OrvaneAdsTest, InterstitialReportsFinishedAfterThePlaceholder) {
    ads.ShowInterstitialAd("stage_complete", [&] { rec.Add("finished"); });
    EXPECT_TRUE(rec.events.empty());
    Step(70);
    EXPECT_EQ(rec.events, std::vector<std::string>{"finished"});
}

TEST_F(OrvaneAdsTest, FailingRequestsRunTheFailurePathAtOnceAndNeverPay) {
    ads.SetFailRequests(true);
    ads.ShowRewardAd(
        "x", [&] { rec.Add("success"); }, [&] { rec.Add("fail"); });
    ads.ShowInterstitialAd("y", [&] { rec.Add("finished"); });
    EXPECT_EQ(rec.events, (std::vector<std::string>{"fail", "finished"}));
    EXPECT_FALSE(ads.Placeholder().showing);
    Step(120);
    EXPECT_EQ(rec.Count("success"), 0u);
}

TEST_F(OrvaneAdsTest, ASecondRequestWhileOneShowsFailsAndTheFirstStillPays) {
    ads.ShowRewardAd("a", [&] { rec.Add("a"); });
    ads.ShowRewardAd(
        "b", [&] { rec.Add("b"); }, [&] { rec.Add("b failed"); });
    // The second request is refused inside its own call, so "b failed" is recorded before the
    // steps let the first one pay.
    Step(70);
    EXPECT_EQ(rec.events, (std::vector<std::string>{"b failed", "a"}));
}

TEST_F(OrvaneAdsTest, ZeroPlaceholderTimeReportsBeforeTheCallReturns) {
    ads.SetPlaceholderSeconds(0.0f);
    ads.ShowRewardAd("x", [&] { rec.Add("success"); });
    EXPECT_EQ(rec.events, std::vector<std::string>{"success"});
}

TEST_F(OrvaneAdsTest, MissingCallbacksAreFine) {
    ads.ShowRewardAd("x", nullptr);
    ads.ShowInterstitialAd("y");
    Step(70);
    ads.SetFailRequests(true);
    ads.ShowRewardAd("x", nullptr);
    EXPECT_FALSE(ads.Placeholder().showing);
}

TEST_F(OrvaneAdsTest, APlaceholderWhoseWorldWentAwayDoesNotBlockLaterRequests) {
    ads.ShowRewardAd("old", [&] { rec.Add("old"); });
    // The first request was waiting in the world replaced here, so "old" is never recorded, and
    // the next request must not be refused as a second one.
    world = std::make_unique<engine::World>(7);
    ads.ShowRewardAd(
        "new", [&] { rec.Add("new"); }, [&] { rec.Add("new failed"); });
    Step(70);
    EXPECT_EQ(rec.events, std::vector<std::string>{"new"});
}

}  // namespace

namespace {

TEST_F(OrvaneAdsTest, TheListenerHearsStartShownAndFailedInOrder) {
    ads.SetAdListener({[&] { rec.Add("started"); }, [&](const std::string& p) { rec.Add("shown " + p); },
                       [&] { rec.Add("failed"); }});
    ads.ShowRewardAd("double", [&] { rec.Add("success"); });
    Step(70);
    ads.SetFailRequests(true);
    ads.ShowInterstitialAd("end", [&] { rec.Add("finished"); });
    // The failing request adds "failed" without another "started", and its own finished callback
    // still runs, so a caller waiting on it can go on.
    EXPECT_EQ(rec.events, (std::vector<std::string>{"started", "shown double", "success", "failed", "finished"}));
}

}  // namespace

namespace {

TEST(OrvaneAdsSetting, TheEnvironmentSwitchMakesRequestsFail) {
    setenv("AISLEMOB_ADS_FAIL", "1", 1);
    engine::OrvaneAds failing;
    // An instance keeps the setting it read when constructed, so clearing the variable here
    // affects only the next one.
    unsetenv("AISLEMOB_ADS_FAIL");
    engine::OrvaneAds working;
    EXPECT_TRUE(failing.FailRequests());
    EXPECT_FALSE(working.FailRequests());
    bool failed = false;
    failing.ShowRewardAd(
        "x", [] {}, [&] { failed = true; });
    EXPECT_TRUE(failed);
}

}  // namespace
