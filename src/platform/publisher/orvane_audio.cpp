/*
 * Forwards sound calls to one AudioManager that is built on demand. Playback, volume and channel
 * calls go through Manager(), which checks that the manager still fits the current world and
 * replaces it if not. The delegate is kept across such a rebuild. SetDelegate and Reset drop the
 * manager and leave building to the next call.
 */
#include "platform/publisher/orvane_audio.h"

#include "platform/audio/audio_interface.h"
#include "platform/core/world.h"

namespace engine {

OrvaneAudio& Orvane::Audio() {
    static OrvaneAudio audio;
    return audio;
}

OrvaneAudio::OrvaneAudio() = default;
OrvaneAudio::~OrvaneAudio() = default;

// The reference lasts only until the next rebuild, SetDelegate or Reset, so fetch it anew for each
// use.
ZBAudio::AudioManager& OrvaneAudio::Manager() {
    const WorldId world = World::CurrentId();
    // The null test comes first because ChannelsAlive is called through the pointer.
    if (!m_manager || m_world != world || !m_manager->ChannelsAlive()) {
        if (!m_delegate) m_delegate = std::make_unique<ZBAudio::AudioInterface>();
        m_manager.reset();
        m_manager = std::make_unique<ZBAudio::AudioManager>();
        m_world = world;
        m_manager->Initialise(m_delegate.get());
    }
    return *m_manager;
}

void OrvaneAudio::SetDelegate(std::unique_ptr<ZBAudio::AudioManager::IDelegate> del) {
    // The manager was given a raw pointer to the old delegate, so it goes first. A null del brings
    // back the default AudioInterface on next use.
    m_manager.reset();
    m_delegate = std::move(del);
}

void OrvaneAudio::Reset() { m_manager.reset(); }

void OrvaneAudio::PlaySFX(const ZBAudio::AudioClipReference* clipRef, uint64_t delay, bool force, bool looping,
                          std::function<void()> callback, int channel, float pitch) {
    Manager().Play(clipRef, channel, delay, force, looping, std::move(callback), pitch);
}

void OrvaneAudio::PlayMusic(const ZBAudio::AudioClipReference* clipRef, uint64_t delay, bool force, bool looping,
                            std::function<void()> callback, int channel, float pitch) {
    Manager().Play(clipRef, channel, delay, force, looping, std::move(callback), pitch);
}

void OrvaneAudio::StopSFX(int channel) { Manager().Stop(channel); }

void OrvaneAudio::PlayOneShotSFX(const ZBAudio::AudioClipReference* clip, float volume, int channel, float pitch) {
    Manager().PlayOneShot(clip, channel, volume, pitch);
}

void OrvaneAudio::PlayRandomOneShotSFX(const std::vector<ZBAudio::AudioClipReference>& clips, float volume, int channel,
                                       float pitch) {
    if (clips.empty()) return;
    World* world = World::Current();
    const int count = static_cast<int>(clips.size());
    // Without a world there is no random source, so the first clip is taken.
    const int index = world ? world->random().Range(0, count) : 0;
    PlayOneShotSFX(&clips[static_cast<size_t>(index)], volume, channel, pitch);
}

ZBAudio::AudioChannel& OrvaneAudio::GetChannel(int channel) { return Manager().GetChannel(channel); }

void OrvaneAudio::SetChannelVolume(int channel, float volume) {
    Manager().SetChannelVolumeInTime(channel, volume, 0.0f);
}

void OrvaneAudio::SetChannelVolumeInTime(int channel, float volume, float time) {
    Manager().SetChannelVolumeInTime(channel, volume, time);
}

}  // namespace engine
