/*
 * Checks the settings pop-up from its template wiring to the stored flags behind its switches.
 * Most tests set the audio and haptics flags first, open the pop-up through a settings button,
 * step once so that it shows those flags, then clear the record of started sounds before pressing
 * anything. Results are read in several places: the animator state, the publisher's flag, the
 * stored value and the sounds played. Closing tests step once more, because the object is
 * destroyed at the end of a frame.
 */
#include "ui/popups/pop_up_settings.h"

#include <gtest/gtest.h>

#include "platform/audio/audio_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"
#include "platform/haptics/haptics_manager.h"
#include "platform/publisher/orvane.h"
#include "platform/publisher/orvane_audio.h"
#include "platform/publisher/orvane_haptics.h"
#include "platform/publisher/orvane_test_support.h"
#include "platform/ui/selectable.h"
#include "ui/widgets/settings_button.h"
#include "ui/widgets/widget_test_support.h"

namespace {

using ZBAudio::AudioManager;
using ZBHaptics::HapticsManager;

class PopUpSettingsTest : public widget_testing::WidgetTest {
protected:
    // A fresh world, so the haptics manager asks the device chosen here.
    void Restart(bool hapticsSupported) {
        UseHapticsDevice(hapticsSupported);
        // The device is chosen before this world exists and the sounds are set up after it, so a
        // change to this order would leave the new world with the wrong setup.
        world = std::make_unique<engine::World>(7);
        UseSounds();
    }
    PopUpSettings* Open() {
        // Goes through the button's own press handler, so the path from button to pop-up is
        // covered too. The result is null when no pop-up appeared, which the callers that assert
        // on it report with the logged errors.
        Make("Button")->AddComponent<SettingsButton>()->OnPress();
        auto* popUp = world->FindObjectOfType<PopUpSettings>(true);
        if (popUp) popUp->SetAnimationStates("", "");  // open and close at once
        return popUp;
    }
    static std::string State(const engine::Handle<engine::UIAnimator>& animator) {
        // A missing animator yields a text that matches no expected state, so the comparison fails
        // with a readable message instead of following an empty handle.
        return animator ? animator->CurrentStateName() : "<none>";
    }
    static bool Stored(const char* key) { return engine::Orvane::Core().GetBool(key, true); }
};

TEST_F(PopUpSettingsTest, TheTemplateWiresItsSwitchesAndButtons) {
    PopUpSettings* popUp = Open();
    ASSERT_NE(popUp, nullptr) << Errors();
    EXPECT_TRUE(popUp->m_soundToggle);
    EXPECT_TRUE(popUp->m_hapticToggleGroup);
    EXPECT_TRUE(popUp->m_hapticToggle);
    EXPECT_TRUE(popUp->m_feedbackButton);
    EXPECT_TRUE(popUp->m_privacyPolicyButton);
    for (const char* state :
         {PopUpSettings::ANIM_ON, PopUpSettings::ANIM_OFF, PopUpSettings::ANIM_SLIDEON, PopUpSettings::ANIM_SLIDEOFF}) {
        EXPECT_TRUE(popUp->m_soundToggle->HasState(state)) << state;
        EXPECT_TRUE(popUp->m_hapticToggle->HasState(state)) << state;
    }
    EXPECT_TRUE(engine::Log::Errors().empty());
}

TEST_F(PopUpSettingsTest, TheFirstTickShowsTheStoredFlags) {
    struct Case {
        bool effects, hapticsSupported, hapticsEnabled;
        const char* soundState;
        const char* hapticState;  // "" when the haptics switch stays hidden
    };
    // The last row has the haptics flag on but a device without support: the group must be
    // inactive, and the switch state is then not compared. The third row sets the two flags apart,
    // so a switch showing the other's flag would be caught.
    const Case cases[] = {
        {true, true, true, "On", "On"},
        {false, true, false, "Off", "Off"},
        {true, true, false, "On", "Off"},
        {false, false, true, "Off", ""},
    };
    for (const Case& c : cases) {
        Restart(c.hapticsSupported);
        engine::Orvane::Audio().SetSFXEnabled(c.effects);
        engine::Orvane::Haptics().SetEnabled(c.hapticsEnabled);
        // Cleared before opening, so the counts below cover the opening itself: one "positive"
        // sound, and no "negative" one even when a switch starts off.
        output->ClearStarted();
        PopUpSettings* popUp = Open();
        ASSERT_NE(popUp, nullptr) << Errors();
        Step();
        EXPECT_EQ(State(popUp->m_soundToggle), c.soundState);
        EXPECT_EQ(popUp->m_hapticToggleGroup->activeSelf(), c.hapticsSupported);
        if (c.hapticsSupported) {
            EXPECT_EQ(State(popUp->m_hapticToggle), c.hapticState);
        }
        EXPECT_FALSE(popUp->m_feedbackButton->activeSelf());
        EXPECT_FALSE(popUp->m_privacyPolicyButton->activeSelf());
        EXPECT_EQ(Played("positive"), 1u);
        EXPECT_EQ(Played("negative"), 0u);
        world->Destroy(&popUp->gameObject());
        Step();
    }
}

TEST_F(PopUpSettingsTest, TheSoundSwitchFlipsOnlyEffectsAndStoresIt) {
    engine::OrvaneAudio& audio = engine::Orvane::Audio();
    // Music starts on so that a press which also turned it off would show in the checks below.
    audio.SetMusicEnabled(true);
    audio.SetSFXEnabled(true);
    PopUpSettings* popUp = Open();
    Step();
    // Drops the opening's "positive" sound, which would otherwise be counted with those of the
    // presses.
    output->ClearStarted();

    popUp->OnSoundTogglePressed();
    EXPECT_FALSE(audio.SFXEnabled());
    EXPECT_FALSE(Stored(AudioManager::SFX_ENABLED_KEY));
    EXPECT_TRUE(audio.MusicEnabled());
    EXPECT_EQ(State(popUp->m_soundToggle), PopUpSettings::ANIM_SLIDEOFF);
    EXPECT_EQ(Played("negative"), 1u);
    EXPECT_EQ(Played("positive"), 0u);

    popUp->OnSoundTogglePressed();
    EXPECT_TRUE(audio.SFXEnabled());
    EXPECT_TRUE(Stored(AudioManager::SFX_ENABLED_KEY));
    EXPECT_TRUE(audio.MusicEnabled());
    EXPECT_EQ(State(popUp->m_soundToggle), PopUpSettings::ANIM_SLIDEON);
    // The record is not cleared between the presses. The first added no "positive" sound, so a
    // count of 1 here belongs to the second.
    EXPECT_EQ(Played("positive"), 1u);
}

TEST_F(PopUpSettingsTest, TheHapticsSwitchFlipsTheStoredHapticsFlag) {
    engine::Orvane::Haptics().SetEnabled(true);
    PopUpSettings* popUp = Open();
    Step();
    output->ClearStarted();

    popUp->OnHapticTogglePressed();
    EXPECT_FALSE(engine::Orvane::Haptics().GetEnabled());
    EXPECT_FALSE(Stored(HapticsManager::HAPTIC_ENABLED_KEY));
    EXPECT_EQ(State(popUp->m_hapticToggle), PopUpSettings::ANIM_SLIDEOFF);
    EXPECT_EQ(Played("negative"), 1u);

    popUp->OnHapticTogglePressed();
    EXPECT_TRUE(engine::Orvane::Haptics().GetEnabled());
    EXPECT_TRUE(Stored(HapticsManager::HAPTIC_ENABLED_KEY));
    EXPECT_EQ(State(popUp->m_hapticToggle), PopUpSettings::ANIM_SLIDEON);
    EXPECT_EQ(Played("positive"), 1u);
}

TEST_F(PopUpSettingsTest, TheTemplateButtonsReachTheHandlers) {
    engine::Orvane::Audio().SetSFXEnabled(true);
    engine::Orvane::Haptics().SetEnabled(true);
    PopUpSettings* popUp = Open();
    Step();
    // Taken while the pop-up is alive, so its removal can be checked after the close button has
    // destroyed it.
    engine::Handle<engine::GameObject> object(&popUp->gameObject());
    auto button = [&](const char* path) {
        engine::Transform* t = popUp->transform().Find(path);
        // Null both for a path that is not in the template and for an object without a Button, so
        // the loop below catches either before anything is pressed.
        return t ? t->gameObject().GetComponent<engine::Button>() : nullptr;
    };
    for (const char* path : {"Panel/SoundRow/Switch", "Panel/HapticsRow/Switch", "Panel/CloseButton"}) {
        ASSERT_NE(button(path), nullptr) << path;
    }
    // Pressing the template's button instead of calling the handler proves that the two are
    // connected.
    button("Panel/SoundRow/Switch")->Press();
    EXPECT_FALSE(engine::Orvane::Audio().SFXEnabled());
    button("Panel/HapticsRow/Switch")->Press();
    EXPECT_FALSE(engine::Orvane::Haptics().GetEnabled());
    button("Panel/CloseButton")->Press();
    Step();
    EXPECT_FALSE(object);
}

TEST_F(PopUpSettingsTest, CloseClosesWithTheNegativeSound) {
    bool closed = false;
    // Shown directly, not through Open, because this test needs to pass its own close callback.
    auto* popUp = engine::PopUpBase::ShowPopup<PopUpSettings>(PopUpSettings::POPUP_PATH, [&] { closed = true; });
    ASSERT_NE(popUp, nullptr) << Errors();
    popUp->SetAnimationStates("", "");
    Step();
    output->ClearStarted();
    engine::Handle<engine::GameObject> object(&popUp->gameObject());
    popUp->OnClosePressed();
    // The callback has already run when OnClosePressed returns; only the object's destruction
    // waits for the step.
    EXPECT_TRUE(closed);
    EXPECT_EQ(Played("negative"), 1u);
    Step();
    EXPECT_FALSE(object);
}

TEST_F(PopUpSettingsTest, EachSwitchIsDurableAsItChanges) {
    publisher_testing::TempDir dir;
    engine::Orvane::Open(dir.path());
    const std::string db = dir.File(engine::Orvane::DATABASE_FILE);
    const std::string query =
        std::string("SELECT value FROM stored_values WHERE key = '") + AudioManager::SFX_ENABLED_KEY + "'";
    engine::Orvane::Audio().SetSFXEnabled(true);
    // Saves a known starting value of true, so the "0" read after the first press has to come from
    // that press. The stored text then goes 1, 0, 1 and stays 1 after closing.
    engine::Orvane::Core().SaveBucketData();
    PopUpSettings* popUp = Open();
    Step();
    popUp->OnSoundTogglePressed();
    // On disk before the pop-up closes: a crash or a killed process keeps the choice.
    EXPECT_EQ(publisher_testing::Query(db, query), std::vector<std::string>{"0"});
    popUp->OnSoundTogglePressed();
    EXPECT_EQ(publisher_testing::Query(db, query), std::vector<std::string>{"1"});
    popUp->OnClosePressed();
    EXPECT_EQ(publisher_testing::Query(db, query), std::vector<std::string>{"1"});
    // Leaves the file database while dir still exists, so later tests do not go on using one in a
    // temporary directory.
    engine::Orvane::OpenInMemory();
}

TEST_F(PopUpSettingsTest, EmailWithoutNetworkShowsTheInformationPopUp) {
    for (bool airplane : {true, false}) {
        // The first pass ends with the information pop-up showing. Without this the second pass,
        // which expects none, would see the old one.
        engine::Orvane::Core().CloseInfoPopUp();
        engine::Orvane::Core().SetAirplaneModeProbe([airplane] { return airplane; });
        PopUpSettings* popUp = Open();
        Step();
        output->ClearStarted();
        popUp->OnEmailPressed();
        EXPECT_EQ(engine::Orvane::Core().InfoPopUp().showing, airplane);
        EXPECT_EQ(Played(airplane ? "negative" : "positive"), 1u);
        EXPECT_EQ(Played(airplane ? "positive" : "negative"), 0u);
        // The world is the same for both passes, so this pop-up must be gone before Open looks one
        // up by type again.
        world->Destroy(&popUp->gameObject());
        Step();
    }
    // The probe was set on the publisher, not on the world, so it would stay in place after this
    // test.
    engine::Orvane::Core().SetAirplaneModeProbe({});
}

}  // namespace
