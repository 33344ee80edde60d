#pragma once
// An audio mixer: named groups in a tree under the first (the master), each with a
// linear gain, and named snapshots that set every group's gain at once. A source
// routed to a group is heard at its own volume times the gains of the group and of
// every group above it. Transitions between snapshots blend linearly over real time.
//
// Asset ("Audio/MainMixer"):
//   {"groups": [{"name": "Master"}, {"name": "Music", "parent": "Master"}, ...],
//    "snapshots": [{"name": "All", "gains": {"Master": 1, "Music": 1}}, ...],
//    "startSnapshot": "All"}
// A group a snapshot leaves out keeps gain 1 in it.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AudioMixer;

class AudioMixerGroup {
public:
    const std::string& name() const { return m_name; }
    AudioMixer& audioMixer() const { return *m_mixer; }
    int index() const { return m_index; }
    int parent() const { return m_parent; }  // -1 for the master

private:
    friend class AudioMixer;
    AudioMixer* m_mixer = nullptr;
    std::string m_name;
    int m_index = 0;
    int m_parent = -1;
};

class AudioMixerSnapshot {
public:
    const std::string& name() const { return m_name; }
    AudioMixer& audioMixer() const { return *m_mixer; }
    void TransitionTo(float seconds) const;

private:
    friend class AudioMixer;
    AudioMixer* m_mixer = nullptr;
    std::string m_name;
    int m_index = 0;
    std::vector<float> m_gains;  // per group
};

class AudioMixer : public std::enable_shared_from_this<AudioMixer> {
public:
    // Null with error set when the asset is missing or malformed.
    static std::shared_ptr<AudioMixer> Load(std::string_view resourcePath, std::string* error = nullptr);
    // Groups as (name, parent name) with the master first; snapshots as (name, gains by group order).
    static std::shared_ptr<AudioMixer> Create(std::string name,
                                              const std::vector<std::pair<std::string, std::string>>& groups,
                                              const std::vector<std::pair<std::string, std::vector<float>>>& snapshots,
                                              std::string* error = nullptr);
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    const std::string& name() const { return m_name; }
    // Groups whose name contains subPath, in mixer order; the empty text matches all.
    std::vector<AudioMixerGroup*> FindMatchingGroups(std::string_view subPath);
    const std::vector<std::unique_ptr<AudioMixerGroup>>& groups() const { return m_groups; }
    AudioMixerSnapshot* FindSnapshot(std::string_view name) const;

    // Starts blending every group towards the snapshot; 0 or less switches at once.
    void TransitionToSnapshot(const AudioMixerSnapshot& snapshot, float seconds);
    // The snapshot last transitioned to (the start snapshot before any).
    const AudioMixerSnapshot* currentSnapshot() const { return m_target; }
    // A group's own gain now.
    float GroupGain(const AudioMixerGroup& group) const;
    // The product of the gains from the group up to the master.
    float EffectiveGain(const AudioMixerGroup& group) const;
    // Real seconds; the current world's unscaled time unless replaced.
    void SetClock(std::function<double()> clock) { m_clock = std::move(clock); }

private:
    AudioMixer() = default;
    double Now() const;

    std::string m_name;
    std::vector<std::unique_ptr<AudioMixerGroup>> m_groups;
    std::vector<std::unique_ptr<AudioMixerSnapshot>> m_snapshots;
    const AudioMixerSnapshot* m_target = nullptr;
    std::vector<float> m_from;  // gains when the transition started
    double m_transitionStart = 0.0;
    double m_transitionSeconds = 0.0;
    std::function<double()> m_clock;
};

}  // namespace engine
