#include "platform/audio/audio_channel.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_clip.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/tasks/timed_task.h"

namespace ZBAudio {
namespace {
constexpr float kTolerance = 1e-5f;
}

void AudioChannel::Init(engine::AudioMixerGroup* mixerGroup) {
    m_audioMixerGroup = mixerGroup;
    engine::AudioSource* source = gameObject().GetComponent<engine::AudioSource>();
    if (!source) source = gameObject().AddComponent<engine::AudioSource>();
    source->SetOutputAudioMixerGroup(mixerGroup);
    m_audioSource = source;
}

void AudioChannel::SetLooping(bool looping) {
    if (auto* source = m_audioSource.get()) source->SetLoop(looping);
}

void AudioChannel::Play(const AudioClipReference& clip, uint64_t delay, bool force, bool looping,
                        std::function<void()> callback, float pitch) {
    engine::AudioSource* source = m_audioSource.get();
    if (!clip.audioClip || !source) return;
    if (source->isPlaying() && !force) return;
    source->SetClip(clip.audioClip);
    source->SetPitch(pitch);
    m_callback = std::move(callback);
    source->SetVolume(clip.volume * m_baseVolume);
    source->SetLoop(looping);
    // A replaced play must not call the callback of the play that replaced it: that
    // one has its own wait, and the clip it belongs to has not finished yet.
    StartTask(CallbackTask(clip.audioClip->length(), ++m_playCount));
    source->Play(delay);
}

engine::TimedTask AudioChannel::CallbackTask(float seconds, uint64_t play) {
    co_await engine::WaitForSeconds(seconds);
    if (play != m_playCount || !m_callback) co_return;
    auto callback = m_callback;  // it may start the next clip and replace itself
    callback();
}

void AudioChannel::PlayOneShot(const AudioClipReference& clip, float volume, float pitch) {
    engine::AudioSource* source = m_audioSource.get();
    if (!clip.audioClip || !source) return;
    source->PlayOneShot(clip.audioClip, clip.volume * volume);
    source->SetPitch(pitch);
}

void AudioChannel::Stop() {
    if (auto* source = m_audioSource.get()) source->Stop();
}

void AudioChannel::StopFade() {
    if (m_pauseFn.valid()) StopTask(m_pauseFn);
    m_pauseFn = {};
}

void AudioChannel::Pause(float time) {
    m_channelPaused = true;
    // An immediate pause or resume also ends a fade in flight, which would otherwise
    // go on to undo it.
    StopFade();
    engine::AudioSource* source = m_audioSource.get();
    if (!source) return;
    if (std::fabs(time) < kTolerance) {
        source->Pause();
        return;
    }
    m_pauseFn = StartTask(FadeTask(0.0f, time));
}

void AudioChannel::Unpause(float time) {
    m_channelPaused = false;
    StopFade();
    engine::AudioSource* source = m_audioSource.get();
    if (!source) return;
    if (std::fabs(time) < kTolerance) {
        // After a fade to silence, resuming at volume 0 would leave the channel mute.
        if (source->volume() <= 0.0f) source->SetVolume(m_baseVolume);
        source->UnPause();
        return;
    }
    m_pauseFn = StartTask(FadeTask(m_baseVolume, time));
}

engine::TimedTask AudioChannel::FadeTask(float target, float time) {
    engine::Handle<engine::AudioSource> handle = m_audioSource;
    engine::AudioSource* source = handle.get();
    if (!source) co_return;
    const float start = source->volume();
    if (start <= 0.0f && target > 0.0f) source->UnPause();
    const float step = std::fabs(target - start) / time;
    while (true) {
        source = handle.get();
        if (!source) co_return;
        const float v = source->volume();
        if (std::fabs(v - target) < kTolerance) {
            source->SetVolume(target);
            if (target <= 0.0f) source->Pause();
            m_pauseFn = {};
            co_return;
        }
        const float delta = step * world().time().deltaTime;
        source->SetVolume(v < target ? std::min(target, v + delta) : std::max(target, v - delta));
        co_await engine::NextFrame{};
    }
}

}  // namespace ZBAudio
