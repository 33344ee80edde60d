#include "ui/widgets/sound_toggle_widget.h"

#include "platform/core/game_object.h"
#include "platform/publisher/orvane_audio.h"
#include "services/facade/zembrik.h"

void SoundToggleWidget::Start() { Refresh(); }

void SoundToggleWidget::OnPress() {
    engine::OrvaneAudio& audio = engine::Orvane::Audio();
    // Effects follow music, so a switch showing "off" never leaves effects playing.
    bool enable = !audio.MusicEnabled();
    audio.SetMusicEnabled(enable);
    audio.SetSFXEnabled(enable);
    // Durable at once: a crash or a killed process keeps the player's choice.
    Zembrik::Save();
    Refresh();
}

void SoundToggleWidget::Refresh() {
    bool musicOn = engine::Orvane::Audio().MusicEnabled();
    if (engine::GameObject* on = m_on.get()) on->SetActive(musicOn);
    if (engine::GameObject* off = m_off.get()) off->SetActive(!musicOn);
}
