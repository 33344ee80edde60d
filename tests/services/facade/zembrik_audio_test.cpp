// The sound and haptics operations reach the layers behind the publisher fronts.
#include <gtest/gtest.h>

#include "platform/audio/audio_test_support.h"
#include "services/facade/zembrik.h"

namespace {

class ZembrikAudioTest : public audio_test::AudioTest {};

// One Step lies between the two requests and the check. The whole list is compared, so a missing
// start, an extra one or another order fails.
TEST_F(ZembrikAudioTest, OneShotsAndMusicPlayOnTheirChannels) {
    UseTestAudio();
    ZBAudio::AudioClipReference beepRef{beep, 1.0f};
    ZBAudio::AudioClipReference musicRef{music, 1.0f};
    Zembrik::PlayOneShotSFX(&beepRef);
    Zembrik::PlayMusic(&musicRef);
    Step();
    EXPECT_EQ(StartedClips(), (std::vector<std::string>{"beep", "music"}));
}

TEST_F(ZembrikAudioTest, ChannelVolumeIsSetAtOnce) {
    UseTestAudio();
    // No Step follows, so the source must already hold 0.25 when the call returns.
    Zembrik::SetChannelVolume(ZBAudio::AudioManager::CHANNEL_MUSIC, 0.25f);
    engine::AudioSource* source = Zembrik::GetChannel(ZBAudio::AudioManager::CHANNEL_MUSIC).GetAudioSource();
    ASSERT_NE(source, nullptr);
    EXPECT_FLOAT_EQ(source->volume(), 0.25f);
}

TEST_F(ZembrikAudioTest, ARandomOneShotOfAnEmptyListPlaysNothing) {
    UseTestAudio();
    Zembrik::PlayRandomOneShotSFX({});
    // The frame gives a wrongly started clip its chance to show up in the list.
    Step();
    EXPECT_TRUE(StartedClips().empty());
}

}  // namespace
