/*
 * Checks that the sound toggle drives the music and effects flags together, stores both and shows
 * the matching one of two child objects. The tests set the flags through the audio service, press
 * the widget or let it tick, then compare live flags, stored values and active objects.
 */
#include "ui/widgets/sound_toggle_widget.h"

#include <gtest/gtest.h>

#include "platform/audio/audio_manager.h"
#include "platform/core/game_object.h"
#include "platform/publisher/orvane.h"
#include "platform/publisher/orvane_audio.h"
#include "ui/widgets/widget_test_support.h"

namespace {

using ZBAudio::AudioManager;

class SoundToggleWidgetTest : public widget_testing::WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        engine::GameObject* object = Make("SoundToggle");
        on = Make("On");
        off = Make("Off");
        on->transform().SetParent(&object->transform());
        off->transform().SetParent(&object->transform());
        widget = object->AddComponent<SoundToggleWidget>();
        widget->m_on = on;
        widget->m_off = off;
    }
    // The default is true, so a false result proves that a value was stored.
    static bool StoredMusic() { return engine::Orvane::Core().GetBool(AudioManager::MUSIC_ENABLED_KEY, true); }
    static bool StoredEffects() { return engine::Orvane::Core().GetBool(AudioManager::SFX_ENABLED_KEY, true); }

    engine::GameObject* on = nullptr;
    engine::GameObject* off = nullptr;
    SoundToggleWidget* widget = nullptr;
};

TEST_F(SoundToggleWidgetTest, APressSetsBothFlagsToTheOppositeOfMusic) {
    engine::OrvaneAudio& audio = engine::Orvane::Audio();
    audio.SetMusicEnabled(true);
    // The flags differ on purpose: music on and effects off must both end up off, which shows that
    // music alone decides the new value.
    audio.SetSFXEnabled(false);
    Step();

    widget->OnPress();
    EXPECT_FALSE(audio.MusicEnabled());
    EXPECT_FALSE(audio.SFXEnabled());
    EXPECT_FALSE(StoredMusic());
    EXPECT_FALSE(StoredEffects());
    EXPECT_FALSE(on->activeSelf());
    EXPECT_TRUE(off->activeSelf());

    widget->OnPress();
    EXPECT_TRUE(audio.MusicEnabled());
    EXPECT_TRUE(audio.SFXEnabled());
    EXPECT_TRUE(StoredMusic());
    EXPECT_TRUE(StoredEffects());
    EXPECT_TRUE(on->activeSelf());
    EXPECT_FALSE(off->activeSelf());
}

TEST_F(SoundToggleWidgetTest, TheFirstTickShowsTheMusicFlag) {
    for (bool musicOn : {true, false}) {
        engine::Orvane::Audio().SetMusicEnabled(musicOn);
        // Both objects start in the wrong state, so only the widget's tick can make the checks
        // pass.
        on->SetActive(!musicOn);
        off->SetActive(musicOn);
        // A new widget in each pass gives each flag value a first tick of its own.
        engine::GameObject* object = Make("Another");
        auto* another = object->AddComponent<SoundToggleWidget>();
        another->m_on = on;
        another->m_off = off;
        Step();
        EXPECT_EQ(on->activeSelf(), musicOn);
        EXPECT_EQ(off->activeSelf(), !musicOn);
    }
}

}  // namespace
