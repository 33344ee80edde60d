// The click of AudioAutoButton and the sounds of PlayOneShotAudio.
#include <gtest/gtest.h>

#include "audio_test_support.h"
#include "platform/audio/audio_auto_button.h"
#include "platform/audio/play_one_shot_audio.h"

namespace {

using audio_test::AudioTest;

class ClickSoundTest : public AudioTest {
protected:
    // A control the UI would report as selected, and a pointer that may go down.
    void InstallUi(engine::GameObject* selected, bool selectable, bool* pointerDown) {
        // The selected object is fixed when InstallUi is called. The pointer state is read through
        // its address at each query, so a test can change it between frames.
        engine::UiInteraction::SetSelectedObjectProvider([selected] { return selected; });
        engine::UiInteraction::SetSelectableTest([selectable](const engine::GameObject&) { return selectable; });
        engine::UiInteraction::SetPointerDownProvider([pointerDown] { return *pointerDown; });
    }
    size_t Clicks() const {
        size_t n = 0;
        // Counts by clip name, so other sounds started in the test do not disturb the result.
        for (const auto& s : output->started()) n += s.clip == "click" ? 1u : 0u;
        return n;
    }
};

TEST_F(ClickSoundTest, ClickRules) {
    struct Case {
        const char* what;
        bool sfx;
        bool selected;
        bool selectable;
        const char* tag;
        bool pointerDown;
        size_t clicks;
    };
    // The first row meets every condition and clicks. The others change one thing each, so a wrong
    // count points at a single rule.
    const Case cases[] = {
        {"pointer down on a selectable control", true, true, true, "Untagged", true, 1},
        {"effects switched off", false, true, true, "Untagged", true, 0},
        {"pointer not down this frame", true, true, true, "Untagged", false, 0},
        {"nothing selected", true, false, true, "Untagged", true, 0},
        {"selected object is no control", true, true, false, "Untagged", true, 0},
        {"control opts out by tag", true, true, true, "DontTriggerAutoButtonSound", true, 0},
        {"the haptics tag does not silence the click", true, true, true, "DontTriggerHaptic", true, 1},
    };
    for (const Case& c : cases) {
        UseTestAudio().SetSFXEnabled(c.sfx);
        // Forgets the voices of earlier rows; without this the counts would add up across the
        // table.
        output->ClearStarted();
        engine::GameObject* button = Make("Button");
        button->SetTag(c.tag);
        bool down = c.pointerDown;
        InstallUi(c.selected ? button : nullptr, c.selectable, &down);
        engine::GameObject* host = Make("AutoButton");
        host->AddComponent<ZBAudio::AudioAutoButton>();
        Step();
        EXPECT_EQ(Clicks(), c.clicks) << c.what;
        world->Destroy(host);
        // The pointer provider holds the address of `down`, which ends with this pass of the loop,
        // so it is dropped here. The Step then lets the destroyed host go before the next row.
        engine::UiInteraction::Reset();
        Step();
    }
}

TEST_F(ClickSoundTest, ClickIsAOneShotOnTheEffectsChannelAtItsOwnVolume) {
    UseTestAudio();
    engine::GameObject* button = Make("Button");
    bool down = true;
    InstallUi(button, true, &down);
    Make("AutoButton")->AddComponent<ZBAudio::AudioAutoButton>();
    Step();
    ASSERT_EQ(Clicks(), 1u);
    EXPECT_FLOAT_EQ(output->started()[0].volume, 0.7f);  // AutoButton's reference volume
    // The provider reads this variable by address, so the next frames see the pointer up.
    down = false;
    Step(5);
    EXPECT_EQ(Clicks(), 1u);  // only on the frame the pointer goes down
}

TEST_F(ClickSoundTest, NoClickWithoutAnAutoButtonClip) {
    mixer = audio_test::MakeMixer();
    // An empty sound list leaves AutoButton without a clip. Everything else needed for a click is
    // in place, so the missing clip is the one reason for silence.
    engine::Orvane::Audio().SetDelegate(std::make_unique<ZBAudio::AudioInterface>(mixer, ZBAudio::AudioSoundList{}));
    engine::GameObject* button = Make("Button");
    bool down = true;
    InstallUi(button, true, &down);
    Make("AutoButton")->AddComponent<ZBAudio::AudioAutoButton>();
    Step();
    EXPECT_TRUE(output->started().empty());
}

TEST_F(ClickSoundTest, PlayOneShotAudioPlaysItsClipOnTheEffectsChannel) {
    UseTestAudio();
    auto* sound = Make("Sound")->AddComponent<ZBAudio::PlayOneShotAudio>();
    sound->m_audio = {beep, 0.5f};
    sound->Play();
    ASSERT_EQ(StartedClips(), std::vector<std::string>{"beep"});
    EXPECT_FLOAT_EQ(output->started()[0].volume, 0.5f);
    // The sound was a one-shot, yet it makes the channel's source count as playing, which shows
    // that it went through the effects channel.
    EXPECT_TRUE(engine::Orvane::Audio().GetChannel(ZBAudio::AudioManager::CHANNEL_SFX).GetAudioSource()->isPlaying());
}

TEST_F(ClickSoundTest, PlayRandomPicksEveryElementAndNothingFromAnEmptyArray) {
    UseTestAudio();
    auto* sound = Make("Sound")->AddComponent<ZBAudio::PlayOneShotAudio>();
    // Called while the array is still empty, where there is no element to pick.
    sound->PlayRandom();
    EXPECT_TRUE(output->started().empty());
    sound->m_audioArray = {{beep, 1.0f}, {click, 1.0f}, {music, 1.0f}};
    // With even picks each of the three clips comes up about 20 times in 60. Asking for more than
    // 5 leaves wide room for chance but still catches a clip that is hardly picked.
    for (int i = 0; i < 60; ++i) sound->PlayRandom();
    std::map<std::string, int> counts;
    for (const auto& s : output->started()) ++counts[s.clip];
    EXPECT_EQ(counts.size(), 3u);
    for (const auto& [clip, n] : counts) EXPECT_GT(n, 5) << clip;
}

TEST_F(ClickSoundTest, FrontDefaultsPutEffectsAndMusicOnTheirChannels) {
    UseTestAudio();
    ZBAudio::AudioClipReference fx{beep, 1.0f}, song{music, 1.0f};
    engine::OrvaneAudio& audio = engine::Orvane::Audio();
    // The front's defaults decide about looping: an effect plays once and music repeats, as the
    // checks below expect.
    audio.PlaySFX(&fx);
    audio.PlayMusic(&song);
    engine::AudioSource* sfx = audio.GetChannel(ZBAudio::AudioManager::CHANNEL_SFX).GetAudioSource();
    engine::AudioSource* mus = audio.GetChannel(ZBAudio::AudioManager::CHANNEL_MUSIC).GetAudioSource();
    EXPECT_EQ(sfx->clip(), beep);
    EXPECT_FALSE(sfx->loop());
    EXPECT_EQ(mus->clip(), music);
    EXPECT_TRUE(mus->loop());
    // Stopping the effects must leave the music channel alone, though both hang from the same
    // mixer.
    audio.StopSFX();
    EXPECT_FALSE(sfx->isPlaying());
    EXPECT_TRUE(mus->isPlaying());
}

}  // namespace
