#include "platform/audio/play_one_shot_audio.h"

#include "platform/core/world.h"
#include "platform/publisher/orvane_audio.h"

namespace ZBAudio {

void PlayOneShotAudio::Play() {
    engine::Orvane::Audio().PlayOneShotSFX(&m_audio, 1.0f, AudioManager::CHANNEL_SFX, 1.0f);
}

void PlayOneShotAudio::PlayRandom() {
    // An empty array has nothing to pick from.
    if (m_audioArray.empty()) return;
    engine::Orvane::Audio().PlayRandomOneShotSFX(m_audioArray, 1.0f, AudioManager::CHANNEL_SFX, 1.0f);
}

}  // namespace ZBAudio
