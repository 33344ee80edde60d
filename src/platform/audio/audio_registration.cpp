/*
 * Ties component types to the names that assets use for them, and passes advert events on to the
 * sound front. The listener's callbacks capture nothing and look the sound front up when they run,
 * so no reference to it is held between adverts.
 */
#include "platform/audio/audio_registration.h"

#include <string>

#include "platform/audio/audio_auto_button.h"
#include "platform/audio/audio_channel.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/play_one_shot_audio.h"
#include "platform/core/component_registry.h"
#include "platform/publisher/orvane.h"
#include "platform/publisher/orvane_audio.h"

namespace ZBAudio {

void RegisterAudioComponents() {
    engine::ComponentRegistry& registry = engine::ComponentRegistry::Get();
    registry.Register<engine::AudioSource>("AudioSource");
    registry.Register<AudioChannel>("AudioChannel");
    registry.Register<AudioAutoButton>("AudioAutoButton");
    registry.Register<PlayOneShotAudio>("PlayOneShotAudio");

    // Sound goes quiet while an advert plays and comes back as the flags say.
    engine::Orvane::Ads().SetAdListener(
        {[] { engine::Orvane::Audio().HandleAdStartedShow(); },
         [](const std::string& placement) { engine::Orvane::Audio().HandleAdShown(placement); },
         [] { engine::Orvane::Audio().HandleAdFailedShow(); }});
}

}  // namespace ZBAudio
