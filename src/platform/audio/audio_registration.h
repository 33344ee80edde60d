#pragma once

namespace ZBAudio {

// Registers AudioAutoButton, PlayOneShotAudio, AudioChannel and the engine's
// AudioSource so scenes and templates can name them.
void RegisterAudioComponents();

}  // namespace ZBAudio
