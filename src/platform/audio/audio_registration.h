#pragma once

namespace ZBAudio {

// Registers AudioAutoButton, PlayOneShotAudio, AudioChannel and the engine's
// AudioSource so scenes and templates can name them, and lets the sound front hear
// about adverts (quiet while one plays).
void RegisterAudioComponents();

}  // namespace ZBAudio
