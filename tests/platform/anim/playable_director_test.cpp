// Timelines: keyed tracks interpolated over the clip, switched on with their object.
#include "platform/anim/playable_director.h"

#include <gtest/gtest.h>

#include "platform/core/game_object.h"
#include "support/world_fixture.h"

namespace {

class PlayableDirectorTest : public testing_support::WorldFixture {};

TEST(TimelineKeysTest, SampleHoldsTheEndsAndInterpolatesBetweenKeys) {
    // The third argument is the fallback: with keys present it is ignored, so z is 0 rather than 9
    // before the first key.
    const std::vector<engine::TimelineVectorKey> keys = {{1.0f, {0, 0, 0}}, {3.0f, {0, 0, 10}}};
    EXPECT_EQ(engine::SampleKeys(keys, 0.0f, {9, 9, 9}).z, 0.0f);
    // Time 2.5 lies three quarters of the way from 1 to 3, giving 0.75 * 10 = 7.5.
    EXPECT_NEAR(engine::SampleKeys(keys, 2.5f, {}).z, 7.5f, 1e-5f);
    EXPECT_EQ(engine::SampleKeys(keys, 5.0f, {}).z, 10.0f);
    EXPECT_EQ(engine::SampleKeys({}, 1.0f, {9, 9, 9}).x, 9.0f);
}

TEST_F(PlayableDirectorTest, SwitchingItsObjectOnPlaysTheClipOnceToItsLastKeys) {
    engine::GameObject* truck = Make("Truck");
    engine::GameObject* light = Make("Light");
    engine::GameObject* holder = Make("DriveOff");
    // The holder goes off before the director is added, which leaves the later SetActive(true) as
    // the event that starts the clip.
    holder->SetActive(false);
    auto* director = holder->AddComponent<engine::PlayableDirector>();
    engine::TimelineTrack move;
    move.m_target = truck;
    move.m_positionKeys = {{0.0f, {0, 0, 0}}, {2.0f, {0, 0, 20}}};
    engine::TimelineTrack blink;
    blink.m_target = light;
    blink.m_activationKeys = {{0.5f, false}, {1.5f, true}};
    director->tracks() = {move, blink};
    Step(30);
    EXPECT_FALSE(director->isPlaying());
    EXPECT_EQ(truck->transform().position().z, 0.0f) << "nothing plays while switched off";
    holder->SetActive(true);
    EXPECT_TRUE(director->isPlaying());
    Step(60);  // one second
    // The track moves 10 units a second, so the tolerance of 0.5 covers about three frames of
    // offset.
    EXPECT_NEAR(truck->transform().position().z, 10.0f, 0.5f);
    EXPECT_FALSE(light->activeSelf());
    // Frame 150 is 2.5 s in, past the last key at 2 s.
    Step(90);
    EXPECT_FALSE(director->isPlaying());
    EXPECT_EQ(truck->transform().position().z, 20.0f);
    EXPECT_TRUE(light->activeSelf());
    // The length comes from the latest key of the two tracks: 2.0 from the move, not 1.5 from the
    // blink.
    EXPECT_FLOAT_EQ(director->duration(), 2.0f);
}

TEST_F(PlayableDirectorTest, ATrackWhoseTargetIsGoneIsSkipped) {
    engine::GameObject* target = Make("Target");
    engine::GameObject* holder = Make("Director");
    auto* director = holder->AddComponent<engine::PlayableDirector>();
    engine::TimelineTrack track;
    track.m_target = target;
    track.m_positionKeys = {{0.0f, {0, 0, 0}}, {1.0f, {1, 0, 0}}};
    director->tracks() = {track};
    // The director already holds its track when the target goes; the one-second clip must still
    // run to its end within 120 frames.
    world->Destroy(target);
    director->Play();
    Step(120);
    EXPECT_FALSE(director->isPlaying());
}

}  // namespace
