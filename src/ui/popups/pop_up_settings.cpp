/*
 * Shows the stored sound and haptics flags as they stand when the pop-up starts, then flips, saves
 * and animates one of them at a press. Start plays On or Off, while a press plays SlideOn or
 * SlideOff. The flags live in the audio and haptics services, not here, so a handler reads the
 * current value before it inverts it.
 */
#include "ui/popups/pop_up_settings.h"

#include "platform/core/game_object.h"
#include "platform/publisher/orvane_audio.h"
#include "platform/publisher/orvane_haptics.h"
#include "services/facade/zembrik.h"

void PopUpSettings::Start() {
    Play(m_soundToggle, engine::Orvane::Audio().SFXEnabled() ? ANIM_ON : ANIM_OFF);
    bool hapticsSupported = engine::Orvane::Haptics().GetSupported();
    if (engine::GameObject* group = m_hapticToggleGroup.get()) group->SetActive(hapticsSupported);
    // Without haptics support the whole group is switched off, so its animator is left alone.
    if (hapticsSupported) Play(m_hapticToggle, engine::Orvane::Haptics().GetEnabled() ? ANIM_ON : ANIM_OFF);
    if (engine::GameObject* feedback = m_feedbackButton.get()) feedback->SetActive(false);
    if (engine::GameObject* privacy = m_privacyPolicyButton.get()) privacy->SetActive(false);
    PlaySound(Sound::Positive);
}

void PopUpSettings::OnSoundTogglePressed() {
    engine::OrvaneAudio& audio = engine::Orvane::Audio();
    bool enabled = !audio.SFXEnabled();
    audio.SetSFXEnabled(enabled);
    Zembrik::Save();
    Play(m_soundToggle, enabled ? ANIM_SLIDEON : ANIM_SLIDEOFF);
    // Asked for after the flag has changed, so the request is made under the new setting.
    PlaySound(enabled ? Sound::Positive : Sound::Negative);
}

void PopUpSettings::OnHapticTogglePressed() {
    engine::OrvaneHaptics& haptics = engine::Orvane::Haptics();
    bool enabled = !haptics.GetEnabled();
    haptics.SetEnabled(enabled);
    Zembrik::Save();
    Play(m_hapticToggle, enabled ? ANIM_SLIDEON : ANIM_SLIDEOFF);
    PlaySound(enabled ? Sound::Positive : Sound::Negative);
}

void PopUpSettings::OnClosePressed() {
    Close();
    PlaySound(Sound::Negative);
}

void PopUpSettings::OnClose() { Zembrik::Save(); }

void PopUpSettings::OnEmailPressed() {
    if (Zembrik::IsInAirplaneMode()) {
        Zembrik::ShowPopUpInfo();
        PlaySound(Sound::Negative);
    } else {
        PlaySound(Sound::Positive);
    }
}

void PopUpSettings::PlaySound(Sound sound) {
    const ZBAudio::AudioSoundList* sounds = engine::Orvane::Audio().AudioSoundList();
    if (!sounds) return;
    Zembrik::PlaySFX(sound == Sound::Positive ? &sounds->ButtonPositive : &sounds->ButtonNegative);
}

// An unset or dead handle is skipped: the flag still changes, only the animation is missing.
void PopUpSettings::Play(const engine::Handle<engine::UIAnimator>& toggle, const char* state) {
    if (engine::UIAnimator* animator = toggle.get()) animator->PlayAnimation(state);
}
