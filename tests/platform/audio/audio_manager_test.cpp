/*
 * Drives the audio manager against a test mixer with three groups and an output that records what
 * was started, so the checks read voices, volumes and snapshots instead of listening. UseTestAudio
 * sets the manager up; stored flags have to be written before it, because they are read at start.
 * Play calls then go either to a channel's source or, for an index outside the list, to a
 * free-standing sound. Time moves only through Step, at 60 frames a second, which is what lets
 * fades, callbacks and mixer changes take effect.
 */
#include "platform/audio/audio_manager.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "audio_test_support.h"
#include "platform/audio/audio_mixer.h"
#include "platform/core/scene_manager.h"

namespace {

using audio_test::AudioTest;
using ZBAudio::AudioClipReference;
using ZBAudio::AudioManager;

// Adds shorthands to the shared audio fixture, which supplies the world, mixer, output and the
// beep, click and music clips.
class AudioManagerTest : public AudioTest {
protected:
    // The manager is fetched through the front on each call rather than kept, so a test that
    // replaces the world gets the channels of the current one.
    AudioManager& Audio() { return engine::Orvane::Audio().Manager(); }
    // An index outside the list throws std::out_of_range before the pointer is dereferenced.
    engine::AudioSource& Source(int channel) { return *Audio().GetAudioSourceForChannel(channel); }
};

TEST_F(AudioManagerTest, BuildsOnePersistentChannelPerMixerGroupInMixerOrder) {
    AudioManager& audio = UseTestAudio();
    ASSERT_EQ(audio.channelCount(), 3);
    // A channel is named after its group, followed by its index in the mixer's group order.
    const char* names[] = {"Master Channel (0)", "Music Channel (1)", "SFX Channel (2)"};
    for (int i = 0; i < 3; ++i) {
        ZBAudio::AudioChannel& channel = audio.GetChannel(i);
        EXPECT_EQ(channel.gameObject().name(), names[i]);
        EXPECT_EQ(channel.GetAudioMixerGroup(), mixer->groups()[static_cast<size_t>(i)].get());
        EXPECT_EQ(channel.GetAudioSource()->outputAudioMixerGroup(), channel.GetAudioMixerGroup());
        EXPECT_EQ(channel.gameObject().scene()->name(), engine::SceneManager::PERSISTENT_SCENE_NAME);
    }
}

TEST_F(AudioManagerTest, InitialisingAgainReplacesTheChannels) {
    AudioManager& audio = UseTestAudio();
    audio.Initialise(audio.GetDelegate());
    // The frame lets the replaced channel objects leave the scene; the root count then has to be 3
    // and not 6.
    Step();
    EXPECT_EQ(audio.channelCount(), 3);
    EXPECT_EQ(world->scenes().GetSceneByName(engine::SceneManager::PERSISTENT_SCENE_NAME)->rootCount(), 3);
}

TEST_F(AudioManagerTest, NoDelegateMeansNoChannels) {
    // This manager is local and separate from the one behind the front, and it never gets a
    // delegate.
    AudioManager audio;
    audio.Initialise(nullptr);
    EXPECT_EQ(audio.channelCount(), 0);
    EXPECT_EQ(audio.GetAudioSoundList(), nullptr);
    AudioClipReference ref{beep, 1.0f};
    audio.Play(&ref, AudioManager::CHANNEL_SFX);  // no channel list: a free-standing sound
    EXPECT_EQ(StartedClips(), std::vector<std::string>{"beep"});
    EXPECT_THROW(audio.GetChannel(0), std::out_of_range);
}

TEST_F(AudioManagerTest, StoredFlagsPickTheSnapshotAtStart) {
    struct Case {
        bool music, sfx;
        const char* snapshot;
    };
    const Case cases[] = {{true, true, "All"}, {true, false, "Music"}, {false, true, "SFX"}, {false, false, "None"}};
    for (const Case& c : cases) {
        // A fresh store for each case keeps the flags of the previous one out. The flags are set
        // before UseTestAudio because the manager picks its snapshot while starting.
        engine::Orvane::OpenInMemory();
        engine::Orvane::Core().SetBool("MUSIC_ENABLED", c.music);
        engine::Orvane::Core().SetBool("SFX_ENABLED", c.sfx);
        AudioManager& audio = UseTestAudio();
        EXPECT_EQ(audio.MusicEnabled(), c.music);
        EXPECT_EQ(audio.SFXEnabled(), c.sfx);
        EXPECT_STREQ(CurrentSnapshot(), c.snapshot);
    }
}

TEST_F(AudioManagerTest, FlagsDefaultToOnWhenNeverStored) {
    AudioManager& audio = UseTestAudio();
    EXPECT_TRUE(audio.MusicEnabled());
    EXPECT_TRUE(audio.SFXEnabled());
    EXPECT_STREQ(CurrentSnapshot(), "All");
}

TEST_F(AudioManagerTest, TogglingSelectsTheSnapshotAndWritesBothFlags) {
    struct Step {
        bool setMusic;  // which flag this step sets
        bool value;
        const char* snapshot;
    };
    // Both flags start on. Music off leaves "SFX", effects off too gives "None", music on again
    // gives "Music", and effects on returns to "All".
    const Step steps[] = {{true, false, "SFX"}, {false, false, "None"}, {true, true, "Music"}, {false, true, "All"}};
    AudioManager& audio = UseTestAudio();
    for (const Step& s : steps) {
        // Clear the slots so each step shows that both are written.
        engine::Orvane::Core().DeleteKey("MUSIC_ENABLED");
        engine::Orvane::Core().DeleteKey("SFX_ENABLED");
        if (s.setMusic) {
            audio.SetMusicEnabled(s.value);
        } else {
            audio.SetSFXEnabled(s.value);
        }
        EXPECT_STREQ(CurrentSnapshot(), s.snapshot);
        EXPECT_TRUE(engine::Orvane::Core().HasKey("MUSIC_ENABLED"));
        EXPECT_TRUE(engine::Orvane::Core().HasKey("SFX_ENABLED"));
        // The default passed in is the opposite of the expected value, so a missing key fails the
        // check instead of matching by luck.
        EXPECT_EQ(engine::Orvane::Core().GetBool("MUSIC_ENABLED", !audio.MusicEnabled()), audio.MusicEnabled());
        EXPECT_EQ(engine::Orvane::Core().GetBool("SFX_ENABLED", !audio.SFXEnabled()), audio.SFXEnabled());
    }
}

TEST_F(AudioManagerTest, TogglesAreReportedAsPlayerInteractions) {
    audio_test::AnalyticsDir dir;
    AudioManager& audio = UseTestAudio();
    audio.SetMusicEnabled(false);
    // Effects are on by default, so this call changes nothing, yet it is reported: there is one
    // event per call, not per change.
    audio.SetSFXEnabled(true);
    auto lines = dir.LinesWith("player_interaction");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("\"Audio Music\""), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("\"TOGGLED\""), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("\"false\""), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("\"Audio SFX\""), std::string::npos) << lines[1];
    EXPECT_NE(lines[1].find("\"true\""), std::string::npos) << lines[1];
}

TEST_F(AudioManagerTest, FlagsSurviveIntoTheNextRun) {
    UseTestAudio().SetMusicEnabled(false);
    // Reset drops the running manager, so the next access has to start from the stored flags.
    engine::Orvane::Audio().Reset();
    EXPECT_FALSE(engine::Orvane::Audio().MusicEnabled());
    EXPECT_TRUE(engine::Orvane::Audio().SFXEnabled());
    EXPECT_STREQ(CurrentSnapshot(), "SFX");
}

TEST_F(AudioManagerTest, PlaySetsClipVolumeLoopAndCallsBackAfterOneClipLengthOfGameTime) {
    UseTestAudio();
    int called = 0;
    AudioClipReference ref{beep, 0.5f};
    Audio().GetChannel(AudioManager::CHANNEL_SFX).SetVolume(0.8f);
    Audio().Play(&ref, AudioManager::CHANNEL_SFX, 0, true, false, [&] { ++called; });
    engine::AudioSource& s = Source(AudioManager::CHANNEL_SFX);
    EXPECT_EQ(s.clip(), beep);
    // The source volume is the channel's base volume times the reference's: 0.8 * 0.5 = 0.4.
    EXPECT_FLOAT_EQ(s.volume(), 0.4f);
    EXPECT_FALSE(s.loop());
    EXPECT_TRUE(s.isPlaying());
    world->time().timeScale = 0.5f;  // the wait counts game time: 1 s of frames
    // The 0.5 s clip needs 60 frames at half speed. After 57 the callback must still be waiting,
    // and after 63 it must have run. A wait in real time would have fired at about frame 30.
    Step(57);
    EXPECT_EQ(called, 0);
    Step(6);
    EXPECT_EQ(called, 1);
    // Two more seconds of frames show that the callback does not repeat.
    Step(120);
    EXPECT_EQ(called, 1);
}

TEST_F(AudioManagerTest, LoopingClipStillCallsBackOnceAfterOneLength) {
    UseTestAudio();
    int called = 0;
    AudioClipReference ref{beep, 1.0f};
    // The callback is tied to one clip length, not to the end of playback, so a loop that never
    // ends still reports once.
    Audio().Play(&ref, AudioManager::CHANNEL_MUSIC, 0, true, true, [&] { ++called; });
    Step(120);
    EXPECT_EQ(called, 1);
    EXPECT_TRUE(Source(AudioManager::CHANNEL_MUSIC).isPlaying());
}

TEST_F(AudioManagerTest, PlayWithoutForceLeavesARunningClipAndNeverCallsTheNewCallback) {
    UseTestAudio();
    int first = 0, second = 0;
    AudioClipReference a{music, 1.0f}, b{beep, 1.0f};
    Audio().Play(&a, AudioManager::CHANNEL_SFX, 0, true, false, [&] { ++first; });
    Step(10);
    // With force off and the channel busy, the call is dropped whole: no clip change, no new voice
    // and no callback kept for later.
    Audio().Play(&b, AudioManager::CHANNEL_SFX, 0, false, false, [&] { ++second; });
    EXPECT_EQ(Source(AudioManager::CHANNEL_SFX).clip(), music);
    // By now 160 frames have passed, enough for the first callback to arrive undisturbed by the
    // refused call.
    Step(150);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
    EXPECT_EQ(StartedClips(), std::vector<std::string>{"music"});
}

TEST_F(AudioManagerTest, PlayWithoutForceOnAnIdleChannelPlays) {
    UseTestAudio();
    AudioClipReference b{beep, 1.0f};
    // The fourth argument is the force flag; it matters only while the channel is playing.
    Audio().Play(&b, AudioManager::CHANNEL_SFX, 0, false);
    EXPECT_EQ(StartedClips(), std::vector<std::string>{"beep"});
}

TEST_F(AudioManagerTest, ReplacedPlayDoesNotFireTheReplacingCallbackEarly) {
    UseTestAudio();
    int first = 0, second = 0;
    AudioClipReference a{beep, 1.0f}, b{beep, 1.0f};
    // The first wait would end at frame 30 and the second, begun at frame 15, at frame 45. The
    // checks at frames 35 and 47 tell the two apart: a stale wait must fire neither its own
    // callback nor the new one.
    Audio().Play(&a, AudioManager::CHANNEL_SFX, 0, true, false, [&] { ++first; });
    Step(15);  // 0.25 s
    Audio().Play(&b, AudioManager::CHANNEL_SFX, 0, true, false, [&] { ++second; });
    Step(20);  // 0.58 s: the first wait is over, but its play was replaced
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 0);
    Step(12);  // 0.78 s: the second clip has had its 0.5 s
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

TEST_F(AudioManagerTest, ChannelsOutsideTheListPlayOnceFreeStandingAtFullVolume) {
    // 3 is the first index past the three channels; 99 and -7 lie well outside on either side.
    for (int channel : {AudioManager::CHANNEL_ONESHOT, 3, 99, -7}) {
        UseTestAudio();
        // Started sounds are cleared so that entry 0 below belongs to this pass of the loop.
        output->ClearStarted();
        int called = 0;
        AudioClipReference ref{beep, 0.3f};
        // Volume 0.3, the loop flag and the callback are all passed on purpose, and a
        // free-standing sound ignores the three of them.
        Audio().Play(&ref, channel, 0, true, true, [&] { ++called; });
        ASSERT_EQ(output->started().size(), 1u) << channel;
        EXPECT_FLOAT_EQ(output->started()[0].volume, 1.0f) << channel;
        EXPECT_FALSE(output->started()[0].loop) << channel;
        for (int i = 0; i < Audio().channelCount(); ++i) EXPECT_FALSE(Source(i).isPlaying());
        // Two seconds outlast the 0.5 s beep, so the voice must have ended by itself and the
        // callback must still not have run.
        Step(120);
        EXPECT_EQ(called, 0) << channel;
        EXPECT_EQ(output->activeCount(), 0) << channel;
    }
}

TEST_F(AudioManagerTest, MissingReferencesAndEmptyClipsPlayNothing) {
    UseTestAudio();
    // A default-made reference holds no clip, which has to be treated like a null reference.
    AudioClipReference empty;
    // The indices cover both routes: 0 to 2 use a channel, while -1 and 5 would become
    // free-standing sounds.
    for (int channel : {-1, 0, 1, 2, 5}) {
        Audio().Play(nullptr, channel);
        Audio().Play(&empty, channel);
        Audio().PlayOneShot(nullptr, channel);
        Audio().PlayOneShot(&empty, channel);
    }
    EXPECT_TRUE(output->started().empty());
}

TEST_F(AudioManagerTest, StopStopsOnlyAValidChannel) {
    UseTestAudio();
    AudioClipReference ref{music, 1.0f};
    Audio().Play(&ref, AudioManager::CHANNEL_MUSIC);
    Audio().Play(&ref, AudioManager::CHANNEL_SFX);
    // Stop ignores an index outside the list, unlike GetChannel or PauseChannel, which throw.
    for (int channel : {-1, 3, 100}) Audio().Stop(channel);
    EXPECT_TRUE(Source(AudioManager::CHANNEL_MUSIC).isPlaying());
    Audio().Stop(AudioManager::CHANNEL_SFX);
    EXPECT_FALSE(Source(AudioManager::CHANNEL_SFX).isPlaying());
    EXPECT_TRUE(Source(AudioManager::CHANNEL_MUSIC).isPlaying());
}

TEST_F(AudioManagerTest, OneShotOnAChannelLayersAtClipVolumeTimesVolumeThenSetsPitch) {
    UseTestAudio();
    AudioClipReference song{music, 1.0f}, pop{click, 0.5f};
    Audio().Play(&song, AudioManager::CHANNEL_SFX);
    Audio().PlayOneShot(&pop, AudioManager::CHANNEL_SFX, 0.6f, 1.5f);
    ASSERT_EQ(output->started().size(), 2u);
    // The reference's 0.5 times the argument 0.6 gives 0.3; the song on the same source plays on.
    EXPECT_FLOAT_EQ(output->started()[1].volume, 0.3f);
    EXPECT_FLOAT_EQ(output->started()[1].pitch, 1.0f);  // the pitch comes after the one-shot
    // The new pitch stays on the source, so it applies to the channel as a whole and not to the
    // one-shot alone.
    EXPECT_FLOAT_EQ(Source(AudioManager::CHANNEL_SFX).pitch(), 1.5f);
    EXPECT_EQ(Source(AudioManager::CHANNEL_SFX).clip(), music);
}

TEST_F(AudioManagerTest, OneShotOutsideTheListIsFreeStanding) {
    UseTestAudio();
    AudioClipReference pop{click, 0.5f};
    Audio().PlayOneShot(&pop, AudioManager::CHANNEL_ONESHOT, 0.5f, 1.0f);
    ASSERT_EQ(output->started().size(), 1u);
    // Neither the reference's 0.5 nor the argument 0.5 is applied here; on a channel the result
    // would be 0.25.
    EXPECT_FLOAT_EQ(output->started()[0].volume, 1.0f);
}

TEST_F(AudioManagerTest, ChannelVolumeIsOverriddenByTheNextPlay) {
    UseTestAudio();
    AudioClipReference ref{beep, 0.5f};
    Audio().GetChannel(AudioManager::CHANNEL_SFX).SetVolume(0.6f);
    // This writes the source's volume and leaves the channel's base at 0.6. The next play works
    // from that base again: 0.6 * 0.5 = 0.3, and the 0.1 is lost.
    engine::Orvane::Audio().SetChannelVolume(AudioManager::CHANNEL_SFX, 0.1f);
    EXPECT_FLOAT_EQ(Source(AudioManager::CHANNEL_SFX).volume(), 0.1f);
    engine::Orvane::Audio().PlaySFX(&ref);
    EXPECT_FLOAT_EQ(Source(AudioManager::CHANNEL_SFX).volume(), 0.3f);
}

TEST_F(AudioManagerTest, ChannelVolumeFadesLinearlyAndLandsExactly) {
    UseTestAudio();
    Source(AudioManager::CHANNEL_MUSIC).SetVolume(1.0f);
    Audio().SetChannelVolumeInTime(AudioManager::CHANNEL_MUSIC, 0.2f, 1.0f);
    Step(30);
    // Halfway through, the volume is 1.0 - 0.8 / 2 = 0.6. It falls by about 0.013 a frame, so the
    // tolerance allows for roughly two frames.
    EXPECT_NEAR(Source(AudioManager::CHANNEL_MUSIC).volume(), 0.6f, 0.03f);
    Step(40);
    // Ten frames past the end the target must be met exactly, without a remainder from the last
    // step or any overshoot.
    EXPECT_FLOAT_EQ(Source(AudioManager::CHANNEL_MUSIC).volume(), 0.2f);
}

TEST_F(AudioManagerTest, PauseWithTimeFadesOutThenPausesAndUnpauseFadesBackToBaseVolume) {
    UseTestAudio();
    AudioClipReference ref{music, 1.0f};
    Audio().GetChannel(AudioManager::CHANNEL_MUSIC).SetVolume(0.8f);
    Audio().Play(&ref, AudioManager::CHANNEL_MUSIC, 0, true, true);
    engine::AudioSource& s = Source(AudioManager::CHANNEL_MUSIC);
    Audio().PauseChannel(AudioManager::CHANNEL_MUSIC, 0.5f);
    // The channel counts as paused from the moment of the call, although its source stays audible
    // until the fade is over.
    EXPECT_TRUE(Audio().GetChannel(AudioManager::CHANNEL_MUSIC).GetChannelPaused());
    Step(15);
    // 15 of the 30 fade frames take 0.8 down to 0.4.
    EXPECT_NEAR(s.volume(), 0.4f, 0.03f);
    EXPECT_TRUE(s.isPlaying());
    Step(20);
    EXPECT_FLOAT_EQ(s.volume(), 0.0f);
    EXPECT_TRUE(s.isPaused());
    Audio().UnpauseChannel(AudioManager::CHANNEL_MUSIC, 0.5f);
    EXPECT_FALSE(Audio().GetChannel(AudioManager::CHANNEL_MUSIC).GetChannelPaused());
    // The source resumes at the start of the fade back, not at its end, or the fade would be
    // silent.
    EXPECT_FALSE(s.isPaused());
    Step(40);
    // The fade returns to the base volume of 0.8, not to full volume, so the base must survive the
    // fade to zero.
    EXPECT_FLOAT_EQ(s.volume(), 0.8f);
    EXPECT_TRUE(s.isPlaying());
}

TEST_F(AudioManagerTest, ImmediatePauseAndUnpauseKeepTheVolume) {
    UseTestAudio();
    AudioClipReference ref{music, 0.5f};
    Audio().Play(&ref, AudioManager::CHANNEL_MUSIC);
    Audio().PauseChannel(AudioManager::CHANNEL_MUSIC);
    EXPECT_TRUE(Source(AudioManager::CHANNEL_MUSIC).isPaused());
    Audio().UnpauseChannel(AudioManager::CHANNEL_MUSIC);
    EXPECT_TRUE(Source(AudioManager::CHANNEL_MUSIC).isPlaying());
    // No fade time was given, so the volume is untouched: the default base of 1 times the
    // reference's 0.5.
    EXPECT_FLOAT_EQ(Source(AudioManager::CHANNEL_MUSIC).volume(), 0.5f);
}

TEST_F(AudioManagerTest, ImmediateUnpauseDuringAFadeOutIsNotUndoneByTheFade) {
    UseTestAudio();
    AudioClipReference ref{music, 1.0f};
    Audio().Play(&ref, AudioManager::CHANNEL_MUSIC, 0, true, true);
    Audio().PauseChannel(AudioManager::CHANNEL_MUSIC, 0.5f);
    Step(10);
    // The 30-frame fade is a third done here. It has to be cancelled, since its last step would
    // otherwise pause the source again around frame 30; the 60 frames below go well past that.
    Audio().UnpauseChannel(AudioManager::CHANNEL_MUSIC, 0.0f);
    Step(60);
    EXPECT_TRUE(Source(AudioManager::CHANNEL_MUSIC).isPlaying());
    EXPECT_GT(Source(AudioManager::CHANNEL_MUSIC).volume(), 0.0f);
}

TEST_F(AudioManagerTest, ImmediateUnpauseAfterAFadeOutIsAudibleAgain) {
    UseTestAudio();
    AudioClipReference ref{music, 1.0f};
    Audio().GetChannel(AudioManager::CHANNEL_MUSIC).SetVolume(0.7f);
    Audio().Play(&ref, AudioManager::CHANNEL_MUSIC, 0, true, true);
    Audio().PauseChannel(AudioManager::CHANNEL_MUSIC, 0.2f);
    // The 0.2 s fade takes 12 frames, so the source is paused and its volume is zero by now.
    Step(30);
    ASSERT_TRUE(Source(AudioManager::CHANNEL_MUSIC).isPaused());
    Audio().UnpauseChannel(AudioManager::CHANNEL_MUSIC);
    EXPECT_TRUE(Source(AudioManager::CHANNEL_MUSIC).isPlaying());
    // Resuming alone would leave the source playing at zero, so an immediate unpause must also put
    // back the base volume of 0.7.
    EXPECT_FLOAT_EQ(Source(AudioManager::CHANNEL_MUSIC).volume(), 0.7f);
}

TEST_F(AudioManagerTest, OperationsNeedingAValidChannelRejectOthers) {
    AudioManager& audio = UseTestAudio();
    // Each entry wraps one call that takes a channel index, so the loop can try them all with the
    // same bad indices.
    const std::function<void(int)> ops[] = {
        [&](int c) { audio.GetChannel(c); },           [&](int c) { audio.GetAudioSourceForChannel(c); },
        [&](int c) { audio.SetLooping(c, true); },     [&](int c) { audio.PauseChannel(c, 0.0f); },
        [&](int c) { audio.UnpauseChannel(c, 0.0f); }, [&](int c) { audio.SetChannelVolumeInTime(c, 0.5f, 0.0f); },
    };
    for (size_t i = 0; i < std::size(ops); ++i) {
        for (int channel : {-1, 3, 42})
            EXPECT_THROW(ops[i](channel), std::out_of_range) << "op " << i << " channel " << channel;
        // The same call on a valid channel must pass, which shows that the index caused the throw
        // and not the other arguments.
        EXPECT_NO_THROW(ops[i](AudioManager::CHANNEL_SFX)) << "op " << i;
    }
}

TEST_F(AudioManagerTest, SetLoopingChangesTheChannelsSource) {
    UseTestAudio();
    AudioClipReference ref{beep, 1.0f};
    Audio().Play(&ref, AudioManager::CHANNEL_SFX);
    Audio().SetLooping(AudioManager::CHANNEL_SFX, true);
    EXPECT_TRUE(Source(AudioManager::CHANNEL_SFX).loop());
    // Two seconds are four lengths of the beep, so it can still be playing only if the flag
    // reached the sound already running.
    Step(120);
    EXPECT_TRUE(Source(AudioManager::CHANNEL_SFX).isPlaying());
}

TEST_F(AudioManagerTest, AdvertMutesEverythingAndAfterwardsRestoresTheFlagsSnapshot) {
    struct Case {
        bool music, sfx;
        const char* after;
        bool failed;
    };
    const Case cases[] = {{true, true, "All", false}, {false, true, "SFX", true}, {true, false, "Music", false}};
    for (const Case& c : cases) {
        AudioManager& audio = UseTestAudio();
        audio.SetMusicEnabled(c.music);
        audio.SetSFXEnabled(c.sfx);
        // The advert changes the snapshot and not the flags, which is why the right one can be
        // chosen afterwards.
        audio.HandleAdStartedShow();
        EXPECT_STREQ(CurrentSnapshot(), "None");
        if (c.failed) {
            // A failed advert has to end the mute as well, or the game would stay silent.
            audio.HandleAdFailedShow();
        } else {
            audio.HandleAdShown("rewarded");
        }
        EXPECT_STREQ(CurrentSnapshot(), c.after);
    }
}

TEST_F(AudioManagerTest, EffectsOffSilencesAPlayingEffectWithinAFrame) {
    AudioManager& audio = UseTestAudio();
    AudioClipReference ref{music, 1.0f};
    audio.Play(&ref, AudioManager::CHANNEL_SFX);
    audio.SetSFXEnabled(false);
    // The snapshot reaches the voices when a frame is run, so reading the output before this step
    // would be too early.
    Step();
    // The volume is read at the output, after the mixer; the voice keeps running while muted,
    // which lets it come back at 1.0 below.
    EXPECT_FLOAT_EQ(output->VolumeOf(Source(AudioManager::CHANNEL_SFX).mainVoice()), 0.0f);
    audio.SetSFXEnabled(true);
    Step();
    EXPECT_FLOAT_EQ(output->VolumeOf(Source(AudioManager::CHANNEL_SFX).mainVoice()), 1.0f);
}

TEST_F(AudioManagerTest, ChannelsOutliveTheScenesOfAStage) {
    // Built while a stage scene is the active one, as at start-up of a level.
    engine::Scene* stage = world->scenes().CreateScene("Stage");
    world->scenes().SetActiveScene(stage);
    UseTestAudio();
    world->scenes().UnloadSceneAsync(stage);
    // The unload is asynchronous and needs some frames before the stage's objects are gone.
    Step(3);
    EXPECT_TRUE(Audio().ChannelsAlive());
    EXPECT_EQ(Audio().channelCount(), 3);
}

TEST_F(AudioManagerTest, FrontRebuildsItsChannelsInANewWorld) {
    UseTestAudio();
    EXPECT_EQ(&Audio().GetChannel(0).world(), world.get());
    // The old channels go with their world. Neither Reset nor UseTestAudio is called afterwards,
    // so the front itself has to notice and build new ones on the next access.
    world.reset();
    world = std::make_unique<engine::World>(7);
    EXPECT_EQ(Audio().channelCount(), 3);
    EXPECT_EQ(&Audio().GetChannel(0).world(), world.get());
}

}  // namespace
