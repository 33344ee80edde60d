#include "platform/audio/audio_registration.h"

#include "platform/audio/audio_auto_button.h"
#include "platform/audio/audio_channel.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/play_one_shot_audio.h"
#include "platform/core/component_registry.h"

namespace ZBAudio {

void RegisterAudioComponents() {
    engine::ComponentRegistry& registry = engine::ComponentRegistry::Get();
    registry.Register<engine::AudioSource>("AudioSource");
    registry.Register<AudioChannel>("AudioChannel");
    registry.Register<AudioAutoButton>("AudioAutoButton");
    registry.Register<PlayOneShotAudio>("PlayOneShotAudio");
}

}  // namespace ZBAudio
