/*
 * Plays keyed tracks onto game objects. Play and Update both go through Evaluate, which stores the
 * time and applies every track at it, so a frame depends on the time given and not on earlier
 * frames. Update adds the scaled frame time, stops at duration() and then clears the playing flag.
 */
#include "platform/anim/playable_director.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/core/world.h"

namespace engine {

Vector3 SampleKeys(const std::vector<TimelineVectorKey>& keys, float time, Vector3 fallback) {
    if (keys.empty()) return fallback;
    if (time <= keys.front().time) return keys.front().value;
    // Finds the first key at or after the time and blends from the one before. With keys at 1 and
    // 3, time 1.5 gives s = 0.25. Two keys sharing a time make a jump: that exact time gives the
    // earlier key, anything later starts from the second.
    for (size_t i = 1; i < keys.size(); ++i) {
        const TimelineVectorKey& b = keys[i];
        if (time > b.time) continue;
        const TimelineVectorKey& a = keys[i - 1];
        const float span = b.time - a.time;
        const float s = span > 0.0f ? (time - a.time) / span : 1.0f;
        return a.value + (b.value - a.value) * s;
    }
    return keys.back().value;
}

void TimelineTrack::DescribeFields(FieldTable<TimelineTrack>& t) {
    t.Field("m_target", &TimelineTrack::m_target)
        .Field("m_positionKeys", &TimelineTrack::m_positionKeys)
        .Field("m_rotationKeys", &TimelineTrack::m_rotationKeys)
        .Field("m_scaleKeys", &TimelineTrack::m_scaleKeys)
        .Field("m_activationKeys", &TimelineTrack::m_activationKeys);
}

float TimelineTrack::LastKeyTime() const {
    float last = 0.0f;
    for (const auto* keys : {&m_positionKeys, &m_rotationKeys, &m_scaleKeys}) {
        // Reading only the last element relies on keys being in time order.
        if (!keys->empty()) last = std::max(last, keys->back().time);
    }
    if (!m_activationKeys.empty()) last = std::max(last, m_activationKeys.back().time);
    return last;
}

void TimelineTrack::Evaluate(float time) const {
    GameObject* target = m_target.get();
    if (!target) return;
    Transform& t = target->transform();
    // An empty key list leaves that part of the transform untouched.
    if (!m_positionKeys.empty()) t.SetLocalPosition(SampleKeys(m_positionKeys, time, t.localPosition()));
    if (!m_rotationKeys.empty()) t.SetLocalEulerAngles(SampleKeys(m_rotationKeys, time, Vector3::zero()));
    if (!m_scaleKeys.empty()) t.SetLocalScale(SampleKeys(m_scaleKeys, time, t.localScale()));
    const TimelineActivationKey* current = nullptr;
    // Before the first key, current stays null and the active flag is left alone.
    for (const TimelineActivationKey& k : m_activationKeys) {
        if (k.time > time) break;
        current = &k;
    }
    if (current && target->activeSelf() != current->active) target->SetActive(current->active);
}

void PlayableDirector::DescribeFields(FieldTable<PlayableDirector>& t) {
    t.Field("m_playOnAwake", &PlayableDirector::m_playOnAwake)
        .Field("m_duration", &PlayableDirector::m_duration)
        .Field("m_tracks", &PlayableDirector::m_tracks);
}

float PlayableDirector::duration() const {
    // A set duration wins even when keys lie beyond it; playback then ends before reaching them.
    if (m_duration > 0.0f) return m_duration;
    float last = 0.0f;
    for (const TimelineTrack& track : m_tracks) last = std::max(last, track.LastKeyTime());
    return last;
}

void PlayableDirector::OnEnable() {
    if (m_playOnAwake) Play();
}

void PlayableDirector::Play() {
    m_playing = true;
    // Applies the opening pose at once instead of waiting for the next Update.
    Evaluate(0.0f);
}

void PlayableDirector::Stop() { m_playing = false; }

void PlayableDirector::Evaluate(float time) {
    m_time = time;
    for (const TimelineTrack& track : m_tracks) track.Evaluate(time);
}

void PlayableDirector::Update() {
    if (!m_playing) return;
    const float end = duration();
    // Clamping makes the last frame land exactly on the end: at 1.9 of 2.0 with a 0.25 step, 2.0
    // is applied, not 2.15.
    const float next = std::min(end, m_time + world().time().deltaTime);
    Evaluate(next);
    if (next >= end) m_playing = false;
}

}  // namespace engine
