#pragma once
// A timeline: a clip of keyed tracks that moves, turns, scales and switches objects
// over time. It plays from the start each time its object is switched on (with
// m_playOnAwake), or when Play is called, and advances with the scaled frame time.
// When the clip ends every track holds its last keys and the director stops.
//
// A track drives one object: its local position, local Euler angles and local scale
// are interpolated linearly between keys (before the first key the first one holds),
// and its active flag follows the last activation key at or before the time.
// A track whose target has been destroyed is skipped.
//
// Editor fields: "m_playOnAwake" (true), "m_duration" (seconds; 0 = the last key),
// "m_tracks": [{"m_target": {"ref": ...}, "m_positionKeys": [{"time": t, "value": [x, y, z]}],
// "m_rotationKeys": [...], "m_scaleKeys": [...], "m_activationKeys": [{"time": t, "active": b}]}].
#include <vector>

#include "platform/core/component.h"
#include "platform/core/field_table.h"
#include "platform/core/object.h"
#include "platform/core/vector.h"

namespace engine {

class GameObject;

struct TimelineVectorKey {
    float time = 0.0f;
    Vector3 value;
    static void DescribeFields(FieldTable<TimelineVectorKey>& t) {
        t.Field("time", &TimelineVectorKey::time).Field("value", &TimelineVectorKey::value);
    }
};

struct TimelineActivationKey {
    float time = 0.0f;
    bool active = true;
    static void DescribeFields(FieldTable<TimelineActivationKey>& t) {
        t.Field("time", &TimelineActivationKey::time).Field("active", &TimelineActivationKey::active);
    }
};

struct TimelineTrack {
    Handle<GameObject> m_target;
    std::vector<TimelineVectorKey> m_positionKeys;
    std::vector<TimelineVectorKey> m_rotationKeys;
    std::vector<TimelineVectorKey> m_scaleKeys;
    std::vector<TimelineActivationKey> m_activationKeys;

    float LastKeyTime() const;
    void Evaluate(float time) const;
    static void DescribeFields(FieldTable<TimelineTrack>& t);
};

// The value of keyed vectors at a time (keys in time order; none gives fallback).
Vector3 SampleKeys(const std::vector<TimelineVectorKey>& keys, float time, Vector3 fallback);

class PlayableDirector : public Component {
public:
    static void DescribeFields(FieldTable<PlayableDirector>& t);

    void Play();
    void Stop();
    bool isPlaying() const { return m_playing; }
    float time() const { return m_time; }
    // m_duration, or the time of the latest key of any track.
    float duration() const;
    // Moves the clip to a time and applies it (playing or not).
    void Evaluate(float time);

    std::vector<TimelineTrack>& tracks() { return m_tracks; }

protected:
    void OnEnable() override;
    void Update() override;

private:
    bool m_playOnAwake = true;
    float m_duration = 0.0f;
    std::vector<TimelineTrack> m_tracks;
    float m_time = 0.0f;
    bool m_playing = false;
};

}  // namespace engine
