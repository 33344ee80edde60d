#include "util/recorders/speed_recorder.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "support/world_fixture.h"

namespace {

using ZBGameplay::SpeedRecorder;
constexpr float kDt = 1.0f / 64.0f;  // 16 frames to a bucket, exactly
constexpr int kFramesPerBucket = 16;

class SpeedRecorderTest : public testing_support::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        recorder = Make("Pawn")->AddComponent<SpeedRecorder>();
    }
    // Records `frames` frames, the speed of each given by its frame number from 0.
    void Feed(int frames, const std::function<float(int)>& speed, float dt = kDt) {
        for (int i = 0; i < frames; ++i) recorder->RecordSpeed(speed(i), dt);
    }
    void FeedConstant(int frames, float speed, float dt = kDt) {
        Feed(
            frames, [speed](int) { return speed; }, dt);
    }

    SpeedRecorder* recorder = nullptr;
};

TEST_F(SpeedRecorderTest, NothingCountsBeforeTheFirstQuarterSecond) {
    FeedConstant(kFramesPerBucket - 1, 100.0f);
    for (float t : {0.0f, 0.1f, 1.0f, 60.0f, 1000.0f}) EXPECT_EQ(0.0f, recorder->AverageSpeedOverTime(t)) << t;
    FeedConstant(1, 100.0f);  // the bucket completes
    EXPECT_FLOAT_EQ(100.0f, recorder->AverageSpeedOverTime(1.0f));
}

TEST_F(SpeedRecorderTest, TenSecondsAtSpeedTwoAverageTwo) {
    FeedConstant(64 * 10, 2.0f);
    EXPECT_EQ(40, recorder->BucketIndex());
    // Five completed buckets of 0.5 each, over 1.25 s.
    EXPECT_FLOAT_EQ(2.0f, recorder->AverageSpeedOverTime(1.0f));
    for (int i = 1; i <= 5; ++i) EXPECT_FLOAT_EQ(0.5f, recorder->Bucket(40 - i));
    EXPECT_FLOAT_EQ(2.0f, recorder->AverageSpeedOverTime(9.0f));
}

TEST_F(SpeedRecorderTest, AtSixtyFramesASecondTheAverageIsClose) {
    FeedConstant(600, 2.0f, 1.0f / 60.0f);
    EXPECT_NEAR(2.0f, recorder->AverageSpeedOverTime(1.0f), 2.0f / 75.0f);  // a frame either way
}

TEST_F(SpeedRecorderTest, TheWindowCoversWholeBucketsBeforeTheOneBeingFilled) {
    // Bucket k is recorded at speed k + 1.
    Feed(kFramesPerBucket * 10, [](int frame) { return static_cast<float>(frame / kFramesPerBucket + 1); });
    FeedConstant(5, 1000.0f);  // part of bucket 10: never counted
    ASSERT_EQ(10, recorder->BucketIndex());
    struct Case {
        float time, expected;
    };
    const Case cases[] = {
        {0.0f, 10.0f},   // the last completed bucket alone
        {0.2f, 10.0f},   // still one bucket
        {0.25f, 9.5f},   // two: (10 + 9) / 2
        {1.0f, 8.0f},    // five: 10..6
        {30.0f, 5.5f},   // all ten that exist: 1..10
        {-0.1f, 10.0f},  // truncated to the same request as 0
        {-1.0f, 0.0f},   // nothing asked for
    };
    for (const Case& c : cases) EXPECT_FLOAT_EQ(c.expected, recorder->AverageSpeedOverTime(c.time)) << c.time;
}

TEST_F(SpeedRecorderTest, RequestsBeyondTheRingAreLimitedTo239Buckets) {
    // 70 s: the ring has lapped. Bucket k is recorded at speed k % 7.
    Feed(64 * 70, [](int frame) { return static_cast<float>((frame / kFramesPerBucket) % 7); });
    const int index = recorder->BucketIndex();
    ASSERT_EQ(280, index);
    float sum = 0.0f;
    for (int i = 1; i <= 239; ++i) sum += static_cast<float>((index - i) % 7) * 0.25f;
    const float expected = sum / (239 * 0.25f);
    for (float t : {59.5f, 59.75f, 60.0f, 100.0f, 1e9f, 1e30f}) {
        EXPECT_NEAR(expected, recorder->AverageSpeedOverTime(t), 1e-4f) << t;
    }
    EXPECT_NE(recorder->AverageSpeedOverTime(59.25f), recorder->AverageSpeedOverTime(59.5f));
}

TEST_F(SpeedRecorderTest, ALongFrameStartsItsBucketsEmpty) {
    FeedConstant(64 * 61, 4.0f);        // every slot of the ring holds 1.0
    recorder->RecordSpeed(0.0f, 0.6f);  // skips two whole buckets
    FeedConstant(kFramesPerBucket, 0.0f);
    // Standing still for the last second and more: no lap-old distance shows up.
    EXPECT_FLOAT_EQ(0.0f, recorder->AverageSpeedOverTime(0.5f));
    // Further back: the bucket the long frame began in (empty) and two full ones.
    EXPECT_FLOAT_EQ(2.0f / 1.25f, recorder->AverageSpeedOverTime(1.0f));
}

TEST_F(SpeedRecorderTest, ABrokenTimeStepCountsAsNoTime) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    for (float dt : {nan, inf, -inf, -0.5f}) {
        SCOPED_TRACE(dt);
        recorder->SetEnabled(false);
        recorder->SetEnabled(true);
        const float before = recorder->TimeRecorded();
        recorder->RecordSpeed(3.0f, dt);
        EXPECT_EQ(before, recorder->TimeRecorded());
        // The clock still runs afterwards and the average is undisturbed.
        FeedConstant(64 * 2, 3.0f);
        EXPECT_FLOAT_EQ(before + 2.0f, recorder->TimeRecorded());
        EXPECT_FLOAT_EQ(3.0f, recorder->AverageSpeedOverTime(1.0f));
    }
}

TEST_F(SpeedRecorderTest, ReEnablingForgetsTheHistoryButKeepsTheClock) {
    FeedConstant(64 * 10, 2.0f);
    recorder->SetEnabled(false);
    recorder->SetEnabled(true);
    EXPECT_EQ(0, recorder->BucketIndex());
    EXPECT_FLOAT_EQ(10.0f, recorder->TimeRecorded());
    EXPECT_EQ(0.0f, recorder->AverageSpeedOverTime(1.0f));
    // The first frame jumps straight to the bucket of the total time.
    recorder->RecordSpeed(3.0f, kDt);
    EXPECT_EQ(40, recorder->BucketIndex());
    EXPECT_EQ(0.0f, recorder->AverageSpeedOverTime(1.0f));
    FeedConstant(64 * 2, 3.0f);
    EXPECT_FLOAT_EQ(3.0f, recorder->AverageSpeedOverTime(1.0f));
}

TEST_F(SpeedRecorderTest, RecordSpeedUsesTheScaledFrameTime) {
    world->time().timeScale = 0.5f;
    for (int i = 0; i < 128; ++i) {
        Step(1, kDt);
        recorder->RecordSpeed(6.0f);
    }
    EXPECT_FLOAT_EQ(1.0f, recorder->TimeRecorded());
    EXPECT_FLOAT_EQ(6.0f, recorder->AverageSpeedOverTime(0.5f));
}

}  // namespace
