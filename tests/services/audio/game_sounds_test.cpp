/*
 * Sends gameplay events and checks which clips the game's sounds start in answer. MakeSounds sets
 * up a mixer with a menu and a round tune, then a task runner, then the GameSounds component with
 * one short clip for each moment. The audio output records each clip it starts, and the tests
 * count those by name. Time moves only through Step, which is what makes the rate limits and the
 * music fade repeatable.
 */
#include "services/audio/game_sounds.h"

#include <gtest/gtest.h>

#include <string>

#include "flow/gameplay_events.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_test_support.h"
#include "platform/core/game_object.h"
#include "platform/tasks/timed_task_runner.h"

namespace {

using ZBAudio::AudioManager;

class GameSoundsTest : public audio_test::AudioTest {
protected:
    // A mixer with the second music group the cross-fade needs, or without it.
    void UseMixer(bool crossFadeGroup) {
        std::string error;
        std::vector<std::pair<std::string, std::string>> groups{{"Master", ""}, {"Music", "Master"}, {"SFX", "Master"}};
        // Without this group GameSounds has a single music channel and changes tunes without a
        // fade.
        if (crossFadeGroup) groups.emplace_back("MusicCrossFade", "Music");
        mixer = engine::AudioMixer::Create(
            "TestMixer", groups,
            {{"All", {1, 1, 1, 1}}, {"None", {0, 0, 0, 0}}, {"Music", {1, 1, 0, 1}}, {"SFX", {1, 0, 1, 0}}}, &error);
        ASSERT_TRUE(mixer) << error;
        ZBAudio::AudioSoundList list;
        // Both tunes have a volume of 0.5, which is the level a finished fade must reach. At four
        // seconds they are longer than the one second fade.
        list.MusicMenu = {audio_test::MakeClip("menu tune", 4.0f), 0.5f};
        list.MusicMain = {audio_test::MakeClip("round tune", 4.0f), 0.5f};
        engine::Orvane::Audio().SetDelegate(std::make_unique<ZBAudio::AudioInterface>(mixer, list));
        engine::Orvane::Audio().Initialise();
    }
    // The order matters: the audio system must be ready and the clips assigned before the first
    // Step, because that frame runs Start and begins the menu tune.
    GameSounds* MakeSounds(bool crossFadeGroup = true) {
        UseMixer(crossFadeGroup);
        Make("Runner")->AddComponent<engine::TimedTaskRunner>();
        auto* sounds = Make("GameSounds")->AddComponent<GameSounds>();
        const char* names[] = {"tap", "join", "fall", "bump", "grab", "land", "burst", "coin", "stage", "level"};
        // The two arrays are paired by index, so a new sound has to be added at the same position
        // in both.
        ZBAudio::AudioClipReference* refs[] = {
            &sounds->m_tapToPlay,     &sounds->m_pawnJoined,   &sounds->m_pawnFell,     &sounds->m_pawnBumped,
            &sounds->m_itemGrabbed,   &sounds->m_itemLanded,   &sounds->m_coinsShotOut, &sounds->m_coinCollected,
            &sounds->m_stageComplete, &sounds->m_levelComplete};
        for (size_t i = 0; i < std::size(names); ++i) *refs[i] = {audio_test::MakeClip(names[i], 0.2f), 1.0f};
        Step();  // Start: the menu tune
        return sounds;
    }
    // Counts how often a clip was started, whether or not it is still playing.
    size_t Played(const std::string& clip) const {
        size_t n = 0;
        for (const auto& s : output->started()) n += s.clip == clip ? 1u : 0u;
        return n;
    }
    engine::AudioSource& Channel(int channel) {
        return *engine::Orvane::Audio().Manager().GetAudioSourceForChannel(channel);
    }
};

TEST_F(GameSoundsTest, EveryMomentOfARoundHasItsSound) {
    MakeSounds();
    GameplayEvents::SendGameStartedEvent();
    GameplayEvents::SendPawnJoinedEvent();
    GameplayEvents::SendPawnFellEvent();
    GameplayEvents::SendPawnBumpedEvent(0.3f);
    GameplayEvents::SendItemGrabbedEvent(nullptr);
    GameplayEvents::SendItemLandedEvent(nullptr);
    GameplayEvents::SendCoinsShotOutEvent(5);
    GameplayEvents::SendCoinCollectedEvent();
    GameplayEvents::SendStageCompleteEvent();
    for (const char* clip : {"tap", "join", "fall", "bump", "grab", "land", "burst", "coin", "stage"}) {
        EXPECT_EQ(Played(clip), 1u) << clip;
    }
    // An ordinary stage end does not bring the level fanfare.
    EXPECT_EQ(Played("level"), 0u);
    GameplayEvents::SendCoinsShotOutEvent(0);
    EXPECT_EQ(Played("burst"), 1u) << "an empty burst is silent";
}

TEST_F(GameSoundsTest, ACrowdsManyFallsAndBumpsAreRateLimitedInRealTime) {
    MakeSounds();
    // No frame passes inside this loop, so all 30 rounds of events fall in the same moment and
    // each limited sound plays once.
    for (int i = 0; i < 30; ++i) {
        GameplayEvents::SendPawnFellEvent();
        GameplayEvents::SendPawnBumpedEvent(0.3f);
        GameplayEvents::SendItemGrabbedEvent(nullptr);
        GameplayEvents::SendCoinCollectedEvent();
    }
    EXPECT_EQ(Played("fall"), 1u);
    EXPECT_EQ(Played("bump"), 1u);
    EXPECT_EQ(Played("grab"), 1u);
    EXPECT_EQ(Played("coin"), 1u);
    Step(12);  // 0.2 s: past every limit
    GameplayEvents::SendPawnFellEvent();
    GameplayEvents::SendPawnBumpedEvent(0.3f);
    GameplayEvents::SendCoinCollectedEvent();
    EXPECT_EQ(Played("fall"), 2u);
    EXPECT_EQ(Played("bump"), 2u);
    EXPECT_EQ(Played("coin"), 2u);
    // Landings and joins are rare and each one counts.
    for (int i = 0; i < 3; ++i) {
        GameplayEvents::SendItemLandedEvent(nullptr);
        GameplayEvents::SendPawnJoinedEvent();
    }
    EXPECT_EQ(Played("land"), 3u);
    EXPECT_EQ(Played("join"), 3u);
}

TEST_F(GameSoundsTest, TheLastStageOfALevelPlaysTheLevelFanfareInsteadOfTheStageOne) {
    MakeSounds();
    GameplayEvents::SendLevelCompleteEvent();
    // The stage event follows the level event in the same frame and stays silent, so the two
    // fanfares don't overlap.
    GameplayEvents::SendStageCompleteEvent();
    EXPECT_EQ(Played("level"), 1u);
    EXPECT_EQ(Played("stage"), 0u);
    // The silence lasts no longer than this frame; the next stage event is heard again.
    Step();
    GameplayEvents::SendStageCompleteEvent();
    EXPECT_EQ(Played("stage"), 1u);
}

TEST_F(GameSoundsTest, TheRoundsTuneCrossFadesWithTheMenuTuneAndBack) {
    GameSounds* sounds = MakeSounds();
    // With two channels the tunes take turns: the menu tune starts on the cross-fade channel,
    // which leaves the main one free for the round.
    ASSERT_EQ(sounds->musicChannel(), GameSounds::CHANNEL_MUSIC_CROSSFADE);
    EXPECT_EQ(Played("menu tune"), 1u);
    EXPECT_TRUE(Channel(GameSounds::CHANNEL_MUSIC_CROSSFADE).loop());

    GameplayEvents::SendGameStartedEvent();
    EXPECT_EQ(sounds->musicChannel(), AudioManager::CHANNEL_MUSIC);
    EXPECT_EQ(Played("round tune"), 1u);
    // Thirty frames are half a second of a one second fade. The bounds keep both volumes clear of
    // 0 and of the full 0.5 without fixing the shape of the curve.
    Step(30);  // half-way: both audible, one going up, one going down
    const float rising = Channel(AudioManager::CHANNEL_MUSIC).volume();
    const float falling = Channel(GameSounds::CHANNEL_MUSIC_CROSSFADE).volume();
    EXPECT_GT(rising, 0.1f);
    EXPECT_LT(rising, 0.45f);
    EXPECT_GT(falling, 0.05f);
    EXPECT_LT(falling, 0.4f);
    // Together with the 30 frames before, this makes 70 frames or about 1.17 seconds.
    Step(40);  // past the second of the fade
    EXPECT_NEAR(Channel(AudioManager::CHANNEL_MUSIC).volume(), 0.5f, 1e-4f);
    EXPECT_TRUE(Channel(AudioManager::CHANNEL_MUSIC).isPlaying());
    EXPECT_FALSE(Channel(GameSounds::CHANNEL_MUSIC_CROSSFADE).isPlaying()) << "the faded-out tune stops";

    GameplayEvents::SendRestartGameEvent();
    EXPECT_EQ(sounds->musicChannel(), GameSounds::CHANNEL_MUSIC_CROSSFADE);
    // The menu tune was stopped after the fade, so going back starts it a second time.
    EXPECT_EQ(Played("menu tune"), 2u);
}

TEST_F(GameSoundsTest, WithOneMusicChannelTheTunesSwitch) {
    GameSounds* sounds = MakeSounds(false);
    EXPECT_EQ(sounds->musicChannel(), AudioManager::CHANNEL_MUSIC);
    GameplayEvents::SendGameStartedEvent();
    EXPECT_EQ(sounds->musicChannel(), AudioManager::CHANNEL_MUSIC);
    EXPECT_EQ(Played("round tune"), 1u);
    // No frame has passed since the event, so the round's tune is at its full volume at once
    // rather than rising.
    EXPECT_NEAR(Channel(AudioManager::CHANNEL_MUSIC).volume(), 0.5f, 1e-4f);
}

}  // namespace
