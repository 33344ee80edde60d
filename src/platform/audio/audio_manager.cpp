/*
 * Creates a game object with an audio channel for each mixer group it is given and passes play,
 * stop, pause and fade requests to them by index. Initialise has to run first, since it stores the
 * delegate and builds the channels. Two flags, music and effects, select one of four mixer
 * snapshots; the switches and the advert handlers both work through that choice. Channels are held
 * by handle because their world can destroy them first, so each access checks the handle. Play,
 * PlayOneShot and Stop tolerate a bad channel number, while the other channel calls throw.
 */
#include "platform/audio/audio_manager.h"

#include <algorithm>
#include <stdexcept>

#include "platform/audio/audio_mixer.h"
#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/core/scene_manager.h"
#include "platform/core/world.h"
#include "platform/publisher/orvane.h"
#include "platform/tasks/timed_task_runner.h"

namespace ZBAudio {
namespace {

// Moves the source's volume in a straight line from its value at the first step, once per frame.
// Going from 1.0 to 0.0 over 2 seconds, it stands at 1.0 + (0.0 - 1.0) * 0.25 = 0.75 after half a
// second. The caller passes a time above 0, which keeps the division valid.
engine::TimedTask ChannelVolumeFade(engine::Handle<engine::AudioSource> handle, float volume, float time) {
    engine::AudioSource* source = handle.get();
    if (!source) co_return;
    const float start = source->volume();
    float elapsed = 0.0f;
    while (true) {
        // Looked up again after each wait, because the source may have been destroyed between
        // frames; a pointer kept across co_await could dangle.
        source = handle.get();
        if (!source) co_return;
        if (elapsed >= time) {
            source->SetVolume(volume);
            co_return;
        }
        elapsed += source->world().time().deltaTime;
        const float t = std::min(1.0f, elapsed / time);
        source->SetVolume(start + (volume - start) * t);
        co_await engine::NextFrame{};
    }
}

}  // namespace

AudioManager::~AudioManager() { DestroyChannels(); }

void AudioManager::DestroyChannels() {
    // The channel objects belong to their world; a manager that goes first removes them.
    for (auto& handle : m_channels) {
        // The handle is null when the world has already removed the channel, so nothing is
        // destroyed twice.
        if (AudioChannel* c = handle.get()) c->world().Destroy(&c->gameObject());
    }
    m_channels.clear();
}

void AudioManager::Initialise(IDelegate* del) {
    // Comes before the null check, so passing no delegate also takes down the channels of an
    // earlier set-up.
    DestroyChannels();
    m_delegate = del;
    if (!m_delegate) return;
    engine::World* world = engine::World::Current();
    engine::AudioMixer* mixer = m_delegate->GetAudioMixer();
    if (world && mixer) {
        std::vector<engine::AudioMixerGroup*> groups = mixer->FindMatchingGroups("");
        // A channel's number is its group's position in this list, so the CHANNEL_ constants
        // depend on the group order in the mixer asset. The second group, if named "Music", gets
        // the object "Music Channel (1)".
        for (size_t i = 0; i < groups.size(); ++i) {
            engine::GameObject* go = world->CreateGameObject(groups[i]->name() + " Channel (" + std::to_string(i) + ")",
                                                             &world->scenes().PersistentScene());
            AudioChannel* channel = go->AddComponent<AudioChannel>();
            channel->Init(groups[i]);
            m_channels.emplace_back(channel);
        }
    }
    engine::OrvaneCore& core = engine::Orvane::Core();
    m_musicEnabled = core.GetBool(MUSIC_ENABLED_KEY, true);
    m_sfxEnabled = core.GetBool(SFX_ENABLED_KEY, true);
    UpdateChannels();
}

// Also true when there are no channels at all, as before Initialise.
bool AudioManager::ChannelsAlive() const {
    return std::all_of(m_channels.begin(), m_channels.end(), [](const auto& h) { return static_cast<bool>(h); });
}

const AudioSoundList* AudioManager::GetAudioSoundList() const {
    return m_delegate ? m_delegate->GetAudioSoundList() : nullptr;
}

// Applies the flags to the mixer at once. With music off and effects on, the effects snapshot is
// chosen. If the delegate has no such snapshot, the mixer keeps its current gains.
void AudioManager::UpdateChannels() {
    if (!m_delegate) return;
    engine::AudioMixerSnapshot* snapshot = nullptr;
    if (m_musicEnabled && m_sfxEnabled) {
        snapshot = m_delegate->GetAllSnapshot();
    } else if (m_musicEnabled) {
        snapshot = m_delegate->GetMusicSnapshot();
    } else if (m_sfxEnabled) {
        snapshot = m_delegate->GetSFXSnapshot();
    } else {
        snapshot = m_delegate->GetNoneSnapshot();
    }
    if (snapshot) snapshot->TransitionTo(0.0f);
}

void AudioManager::WriteFlags() {
    engine::OrvaneCore& core = engine::Orvane::Core();
    core.SetBool(MUSIC_ENABLED_KEY, m_musicEnabled);
    core.SetBool(SFX_ENABLED_KEY, m_sfxEnabled);
}

void AudioManager::SetMusicEnabled(bool enabled) {
    m_musicEnabled = enabled;
    UpdateChannels();
    WriteFlags();
    engine::Orvane::Analytics().AddEvent(
        engine::PlayerInteractionSchema("Audio Music", engine::PlayerInteractionSchema::Action::TOGGLED, enabled));
}

void AudioManager::SetSFXEnabled(bool enabled) {
    m_sfxEnabled = enabled;
    UpdateChannels();
    WriteFlags();
    engine::Orvane::Analytics().AddEvent(
        engine::PlayerInteractionSchema("Audio SFX", engine::PlayerInteractionSchema::Action::TOGGLED, enabled));
}

// A null reference does nothing. A number in range goes to that channel, and if its object is gone
// the request is dropped along with the callback. Other numbers, CHANNEL_ONESHOT (-1) among them,
// play at the origin.
void AudioManager::Play(const AudioClipReference* clipRef, int channel, uint64_t delay, bool force, bool looping,
                        std::function<void()> callback, float pitch) {
    if (!clipRef) return;
    if (channel >= 0 && channel < channelCount()) {
        if (AudioChannel* c = m_channels[static_cast<size_t>(channel)].get()) {
            c->Play(*clipRef, delay, force, looping, std::move(callback), pitch);
        }
        return;
    }
    PlayClipAtPoint(*clipRef, engine::Vector3{});
}

void AudioManager::PlayClipAtPoint(const AudioClipReference& clip, engine::Vector3 position) {
    if (clip.audioClip) engine::AudioSource::PlayClipAtPoint(clip.audioClip, position);
}

void AudioManager::Stop(int channel) {
    if (channel < 0 || channel >= channelCount()) return;
    if (AudioChannel* c = m_channels[static_cast<size_t>(channel)].get()) c->Stop();
}

void AudioManager::PlayOneShot(const AudioClipReference* clip, int channel, float volume, float pitch) {
    if (!clip) return;
    if (channel >= 0 && channel < channelCount()) {
        if (AudioChannel* c = m_channels[static_cast<size_t>(channel)].get()) c->PlayOneShot(*clip, volume, pitch);
        return;
    }
    PlayClipAtPoint(*clip, engine::Vector3{});
}

// Throws as well for a number in range whose channel object no longer exists, so callers can use
// the handle without a check of their own.
void AudioManager::CheckChannel(int channel, const char* operation) const {
    if (channel < 0 || channel >= channelCount() || !m_channels[static_cast<size_t>(channel)]) {
        throw std::out_of_range(std::string(operation) + ": channel " + std::to_string(channel) + " is out of range (" +
                                std::to_string(channelCount()) + " channels)");
    }
}

AudioChannel& AudioManager::GetChannel(int channel) {
    CheckChannel(channel, "GetChannel");
    return *m_channels[static_cast<size_t>(channel)].get();
}

engine::AudioSource* AudioManager::GetAudioSourceForChannel(int channel) {
    CheckChannel(channel, "GetAudioSourceForChannel");
    return m_channels[static_cast<size_t>(channel)]->GetAudioSource();
}

void AudioManager::SetLooping(int channel, bool looping) {
    CheckChannel(channel, "SetLooping");
    m_channels[static_cast<size_t>(channel)]->SetLooping(looping);
}

void AudioManager::PauseChannel(int channel, float time) {
    CheckChannel(channel, "PauseChannel");
    m_channels[static_cast<size_t>(channel)]->Pause(time);
}

void AudioManager::UnpauseChannel(int channel, float time) {
    CheckChannel(channel, "UnpauseChannel");
    m_channels[static_cast<size_t>(channel)]->Unpause(time);
}

void AudioManager::SetChannelVolumeInTime(int channel, float volume, float time) {
    CheckChannel(channel, "SetChannelVolumeInTime");
    engine::AudioSource* source = m_channels[static_cast<size_t>(channel)]->GetAudioSource();
    if (!source) return;
    if (time <= 0.0f) {
        source->SetVolume(volume);
        return;
    }
    // Without a task runner no fade starts and the volume stays as it is.
    if (auto* runner = engine::TimedTaskRunner::Instance()) runner->Run(ChannelVolumeFade(source, volume, time));
}

// Leaves both flags alone, so UpdateChannels can bring back the player's choice after the advert.
void AudioManager::MuteForAds() {
    if (!m_delegate) return;
    if (engine::AudioMixerSnapshot* none = m_delegate->GetNoneSnapshot()) none->TransitionTo(0.0f);
}

void AudioManager::HandleAdStartedShow() { MuteForAds(); }
void AudioManager::HandleAdShown(const std::string& /*placement*/) { UpdateChannels(); }
void AudioManager::HandleAdFailedShow() { UpdateChannels(); }

}  // namespace ZBAudio
