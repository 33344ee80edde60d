/*
 * Checks how an AudioSource turns its calls into voices on the simulated output. Play starts the
 * main voice and PlayOneShot adds further ones, while the output records what was started, at
 * which volume, and what is still active. Time passes only through Step, at 60 frames per second,
 * so clip lengths translate into exact frame counts. Most checks therefore come in pairs, one just
 * before a clip should end and one just after.
 */
#include "platform/audio/audio_source.h"

#include <gtest/gtest.h>

#include "audio_test_support.h"

namespace {

using audio_test::AudioTest;

class AudioSourceTest : public AudioTest {
protected:
    // Each call makes a new object, so two sources in one test can be disabled or destroyed apart.
    // A null clip is allowed and gives a source with nothing to play.
    engine::AudioSource* MakeSource(std::shared_ptr<const engine::AudioClip> clip) {
        auto* s = Make("Speaker")->AddComponent<engine::AudioSource>();
        s->SetClip(std::move(clip));
        return s;
    }
};

TEST_F(AudioSourceTest, ClipPlaysForItsLengthThenReportsFinishedOnceInTheFrame) {
    auto* s = MakeSource(beep);  // 0.5 s
    int finished = 0;
    s->SetFinishedCallback([&] { ++finished; });
    s->Play();
    EXPECT_TRUE(s->isPlaying());
    Step(27);  // 0.45 s
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(finished, 0);
    // 31 frames in all are 0.517 s, just past the 0.5 s clip.
    Step(4);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(finished, 1);
    // A further second shows that the callback does not come again.
    Step(60);
    EXPECT_EQ(finished, 1);
}

TEST_F(AudioSourceTest, StopEndsAtOnceWithoutTheFinishedCallback) {
    auto* s = MakeSource(beep);
    int finished = 0;
    s->SetFinishedCallback([&] { ++finished; });
    s->Play();
    Step(5);
    s->Stop();
    EXPECT_FALSE(s->isPlaying());
    // Runs well past the clip's natural end, where a callback left pending by Stop would show up.
    Step(60);
    EXPECT_EQ(finished, 0);
    EXPECT_EQ(output->activeCount(), 0);
}

TEST_F(AudioSourceTest, LoopingClipPlaysOnUntilLoopingIsSwitchedOffThenEndsWithItsPass) {
    auto* s = MakeSource(beep);
    s->SetLoop(true);
    s->Play();
    Step(100);  // 1.67 s: three passes and a third
    EXPECT_TRUE(s->isPlaying());
    s->SetLoop(false);  // 0.17 s into the fourth pass
    Step(17);           // 0.28 s later: still inside the pass
    EXPECT_TRUE(s->isPlaying());
    // 127 frames are 2.12 s, past the end of the fourth pass at 2.0 s. With looping off, no fifth
    // pass begins.
    Step(10);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, PausedSourceIsNotPlayingAndThePauseDoesNotEatIntoTheClip) {
    auto* s = MakeSource(beep);
    s->Play();
    Step(15);  // 0.25 s played
    s->Pause();
    EXPECT_FALSE(s->isPlaying());
    // The voice is still held while paused, though isPlaying() is false. A false isPlaying()
    // therefore does not mean that the clip has ended.
    EXPECT_TRUE(output->IsPaused(s->mainVoice()));
    // Two seconds is four times the clip's length, so a clock that ran on during the pause would
    // have finished it.
    Step(120);
    s->UnPause();
    EXPECT_TRUE(s->isPlaying());
    Step(12);  // 0.45 s played in all
    EXPECT_TRUE(s->isPlaying());
    // 15 + 12 + 6 = 33 frames played, 0.55 s, which is past the end.
    Step(6);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, DelayCountsSamplesOfTheClipsRate) {
    auto* s = MakeSource(beep);  // 1000 samples per second
    s->Play(500);                // starts after 0.5 s, ends after 1 s
    // 55 frames are 0.92 s, inside the delayed clip. The 10 that follow make 1.08 s, past its end
    // at 1 s. The source counts as playing though the clip began late.
    Step(55);
    EXPECT_TRUE(s->isPlaying());
    Step(10);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, OneShotsLayerOverTheMainClipAtSourceVolumeTimesScale) {
    auto* s = MakeSource(music);
    s->SetVolume(0.5f);
    s->Play();
    s->PlayOneShot(click, 0.8f);
    // Voices are listed in starting order: index 0 is the main clip and index 1 the one-shot,
    // whose volume is 0.5 * 0.8 = 0.4.
    ASSERT_EQ(output->started().size(), 2u);
    EXPECT_EQ(output->started()[1].clip, "click");
    EXPECT_FLOAT_EQ(output->started()[1].volume, 0.4f);
    EXPECT_FALSE(output->started()[1].loop);
    Step(10);  // the one-shot ends, the main clip goes on
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(output->activeCount(), 1);
}

TEST_F(AudioSourceTest, OneShotAloneMakesTheSourcePlaying) {
    auto* s = MakeSource(nullptr);
    s->PlayOneShot(beep);
    EXPECT_TRUE(s->isPlaying());
    Step(31);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, HeardVolumeFollowsTheMixerGroupChainAndSnapshotTransitions) {
    mixer = audio_test::MakeMixer();
    auto* s = MakeSource(music);
    s->SetOutputAudioMixerGroup(mixer->FindMatchingGroups("SFX")[0]);
    s->SetVolume(0.8f);
    s->Play();
    EXPECT_FLOAT_EQ(output->VolumeOf(s->mainVoice()), 0.8f);

    mixer->FindSnapshot("Music")->TransitionTo(0.0f);  // effects off
    Step();
    EXPECT_FLOAT_EQ(output->VolumeOf(s->mainVoice()), 0.0f);

    mixer->FindSnapshot("All")->TransitionTo(1.0f);
    Step(30);  // half way
    // The tolerance leaves room for one frame of the fade, which is 0.8 / 60 = 0.013.
    EXPECT_NEAR(output->VolumeOf(s->mainVoice()), 0.4f, 0.02f);
    // 70 frames in all pass the end of the one-second transition, so the volume is back at exactly
    // 0.8.
    Step(40);
    EXPECT_FLOAT_EQ(output->VolumeOf(s->mainVoice()), 0.8f);
}

TEST_F(AudioSourceTest, PlayClipAtPointIsFreeStandingAtTheGivenVolume) {
    engine::AudioSource::PlayClipAtPoint(beep, engine::Vector3{1, 2, 3}, 1.0f);
    ASSERT_EQ(output->started().size(), 1u);
    EXPECT_EQ(output->started()[0].clip, "beep");
    EXPECT_FLOAT_EQ(output->started()[0].volume, 1.0f);
    Step(31);
    EXPECT_EQ(output->activeCount(), 0);
}

TEST_F(AudioSourceTest, DestroyingOrDisablingTheSourceSilencesIt) {
    auto* a = MakeSource(music);
    auto* b = MakeSource(music);
    a->Play();
    b->Play();
    b->PlayOneShot(beep);
    // One voice from a, and from b its main clip plus the one-shot.
    EXPECT_EQ(output->activeCount(), 3);
    a->gameObject().SetActive(false);
    // Disabling silences a at once, with no Step in between. The destruction of b below is checked
    // after a frame.
    EXPECT_EQ(output->activeCount(), 2);
    world->Destroy(&b->gameObject());
    Step();
    EXPECT_EQ(output->activeCount(), 0);
}

TEST_F(AudioSourceTest, InactiveSourcePlaysNothing) {
    auto* s = MakeSource(beep);
    s->gameObject().SetActive(false);
    s->Play();
    s->PlayOneShot(beep);
    EXPECT_TRUE(output->started().empty());
    // Play is called again after the object becomes active; the test does not count on the earlier
    // calls being remembered.
    s->gameObject().SetActive(true);
    s->Play();
    EXPECT_TRUE(s->isPlaying());
}

TEST_F(AudioSourceTest, NothingPlaysWithoutAClip) {
    auto* s = MakeSource(nullptr);
    s->Play();
    s->PlayOneShot(nullptr);
    engine::AudioSource::PlayClipAtPoint(nullptr, {});
    EXPECT_FALSE(s->isPlaying());
    EXPECT_TRUE(output->started().empty());
}

}  // namespace
