/*
 * Each late update checks the sound settings first, then this frame's clicked control, and plays
 * at most one click sound.
 */
#include "platform/audio/audio_auto_button.h"

#include "platform/audio/ui_interaction.h"
#include "platform/core/game_object.h"
#include "platform/publisher/orvane_audio.h"

namespace ZBAudio {

void AudioAutoButton::LateUpdate() {
    engine::OrvaneAudio& audio = engine::Orvane::Audio();
    if (!audio.SFXEnabled()) return;
    const AudioSoundList* list = audio.AudioSoundList();
    // A missing list or clip ends the frame before the clicked control is queried.
    if (!list || !list->AutoButton.audioClip) return;
    engine::GameObject* clicked = engine::UiInteraction::SelectableClickedThisFrame();
    if (!clicked || clicked->CompareTag(DONT_TRIGGER_AUTO_SOUND_TAG)) return;
    audio.PlayOneShotSFX(&list->AutoButton, 1.0f, AudioManager::CHANNEL_SFX, 1.0f);
}

}  // namespace ZBAudio
