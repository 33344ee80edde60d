/*
 * Checks the mixer both as the game's own asset and as small definitions built in the tests. A
 * mixer is a list of groups, with Master first and later groups naming an earlier one as parent,
 * plus snapshots that hold a gain per group. GroupGain reads a group's own gain, while
 * EffectiveGain also multiplies in the gains of its parents. TransitionTo moves the gains from
 * where they stand to those of a snapshot, and world steps carry that blend forward.
 */
#include "platform/audio/audio_mixer.h"

#include <gtest/gtest.h>

#include "audio_test_support.h"

namespace {

using audio_test::AudioTest;
using AudioMixerTest = AudioTest;

TEST_F(AudioMixerTest, GameMixerHoldsMasterMusicEffectsInThatOrder) {
    std::string error;
    auto testMixer = engine::AudioMixer::Load("Audio/MainMixer", &error);
    ASSERT_TRUE(testMixer) << error;
    auto groups = testMixer->FindMatchingGroups("");
    ASSERT_EQ(groups.size(), 4u);
    EXPECT_EQ(groups[0]->name(), "Master");
    EXPECT_EQ(groups[1]->name(), "Music");
    EXPECT_EQ(groups[2]->name(), "SFX");
    // parent() is an index into this same list, so 0 is Master and the 1 expected below is Music.
    // Reordering the asset's groups changes these numbers.
    EXPECT_EQ(groups[1]->parent(), 0);
    EXPECT_EQ(groups[2]->parent(), 0);
    // The second music channel the tunes cross-fade through follows the music switch.
    EXPECT_EQ(groups[3]->name(), "MusicCrossFade");
    EXPECT_EQ(groups[3]->parent(), 1);
}

TEST_F(AudioMixerTest, GameMixerSnapshotsSilenceWhatTheirNamesSay) {
    struct Case {
        const char* snapshot;
        float music;
        float sfx;
    };
    const Case cases[] = {{"All", 1, 1}, {"None", 0, 0}, {"Music", 1, 0}, {"SFX", 0, 1}};
    std::string error;
    auto testMixer = engine::AudioMixer::Load("Audio/MainMixer", &error);
    ASSERT_TRUE(testMixer) << error;
    auto groups = testMixer->FindMatchingGroups("");
    for (const Case& c : cases) {
        auto* snapshot = testMixer->FindSnapshot(c.snapshot);
        ASSERT_TRUE(snapshot) << c.snapshot;
        // A transition of zero length applies at once, so the gains can be read without a Step.
        snapshot->TransitionTo(0.0f);
        EXPECT_EQ(testMixer->currentSnapshot(), snapshot);
        EXPECT_FLOAT_EQ(testMixer->EffectiveGain(*groups[1]), c.music) << c.snapshot;
        EXPECT_FLOAT_EQ(testMixer->EffectiveGain(*groups[2]), c.sfx) << c.snapshot;
        EXPECT_FLOAT_EQ(testMixer->EffectiveGain(*groups[3]), c.music) << c.snapshot << ": the cross-fade channel";
    }
}

TEST_F(AudioMixerTest, MasterGainScalesEveryGroupBelowIt) {
    std::string error;
    auto testMixer = engine::AudioMixer::Create("m", {{"Master", ""}, {"Music", "Master"}, {"Quiet", "Music"}},
                                                {{"Half", {0.5f, 0.5f, 0.5f}}}, &error);
    ASSERT_TRUE(testMixer) << error;
    // Quiet sits two levels below Master, and each level halves the sound: 0.5 * 0.5 * 0.5 =
    // 0.125.
    EXPECT_FLOAT_EQ(testMixer->EffectiveGain(*testMixer->groups()[2]), 0.125f);
}

TEST_F(AudioMixerTest, TransitionBlendsInRealTimeAndCanBeInterrupted) {
    auto testMixer = audio_test::MakeMixer();
    auto* musicGroup = testMixer->FindMatchingGroups("Music")[0];
    world->time().timeScale = 0.0f;  // a paused game still fades its sound
    testMixer->FindSnapshot("SFX")->TransitionTo(1.0f);
    // 15 frames at 60 per second are 0.25 s, a quarter of the way from 1 to 0, which leaves 0.75.
    Step(15);
    EXPECT_NEAR(testMixer->GroupGain(*musicGroup), 0.75f, 1e-4f);
    // Back again from where it is now, not from the start of the first transition.
    testMixer->FindSnapshot("All")->TransitionTo(0.5f);
    EXPECT_NEAR(testMixer->GroupGain(*musicGroup), 0.75f, 1e-4f);
    // Another 0.25 s is half of the 0.5 s blend from 0.75 to 1, hence 0.875.
    Step(15);
    EXPECT_NEAR(testMixer->GroupGain(*musicGroup), 0.875f, 1e-4f);
    Step(30);
    EXPECT_FLOAT_EQ(testMixer->GroupGain(*musicGroup), 1.0f);
}

TEST_F(AudioMixerTest, BrokenMixerDefinitionsAreRefused) {
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> groups;
    };
    const Case cases[] = {
        {"no groups", {}},
        {"master with a parent", {{"Master", "Other"}}},
        {"unknown parent", {{"Master", ""}, {"Music", "Nope"}}},
        {"parent after child", {{"Master", ""}, {"A", "B"}, {"B", "Master"}}},
    };
    // Each definition breaks one rule. In the last one A names B before B is listed, so a parent
    // has to come before its children.
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(engine::AudioMixer::Create("bad", c.groups, {}, &error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
}

TEST_F(AudioMixerTest, MissingMixerAssetIsAnError) {
    std::string error;
    EXPECT_FALSE(engine::AudioMixer::Load("Audio/NoMixer", &error));
    EXPECT_NE(error.find("Audio/NoMixer"), std::string::npos);
}

}  // namespace
