/*
 * Models a mixer as a tree of groups, with snapshots that hold one gain per group. Load reads the
 * asset into plain lists and Create checks them and builds the objects, linking them by index. A
 * transition stores the starting gains, the target and the start time, and nothing is updated per
 * frame: GroupGain works out the current value whenever it is asked. EffectiveGain then multiplies
 * those values from a group up through its parents.
 */
#include "platform/audio/audio_mixer.h"

#include <algorithm>

#include "platform/core/resources.h"
#include "platform/core/world.h"

namespace engine {

void AudioMixerSnapshot::TransitionTo(float seconds) const { m_mixer->TransitionToSnapshot(*this, seconds); }

std::shared_ptr<AudioMixer> AudioMixer::Create(std::string name,
                                               const std::vector<std::pair<std::string, std::string>>& groups,
                                               const std::vector<std::pair<std::string, std::vector<float>>>& snapshots,
                                               std::string* error) {
    auto fail = [&](const std::string& why) -> std::shared_ptr<AudioMixer> {
        if (error) *error = "audio mixer '" + name + "': " + why;
        return nullptr;
    };
    if (groups.empty()) return fail("it has no groups");
    std::shared_ptr<AudioMixer> mixer(new AudioMixer());
    mixer->m_name = name;
    for (size_t i = 0; i < groups.size(); ++i) {
        auto g = std::make_unique<AudioMixerGroup>();
        // A plain pointer back to the owner, so groups, like snapshots, may be used only while the
        // mixer is alive.
        g->m_mixer = mixer.get();
        g->m_name = groups[i].first;
        g->m_index = static_cast<int>(i);
        if (i == 0) {
            if (!groups[i].second.empty()) return fail("the first group is the master and has no parent");
        } else {
            int parent = -1;
            // Searches just the groups before this one. With "Master" followed by "Music" under
            // "Master", the second finds index 0.
            for (size_t p = 0; p < i; ++p) {
                if (groups[p].first == groups[i].second) parent = static_cast<int>(p);
            }
            // Parents come before their children, which also rules out cycles.
            if (parent < 0) return fail("group '" + groups[i].first + "' names no earlier group as its parent");
            g->m_parent = parent;
        }
        mixer->m_groups.push_back(std::move(g));
    }
    for (size_t i = 0; i < snapshots.size(); ++i) {
        auto s = std::make_unique<AudioMixerSnapshot>();
        s->m_mixer = mixer.get();
        s->m_name = snapshots[i].first;
        s->m_index = static_cast<int>(i);
        s->m_gains = snapshots[i].second;
        // Gives each snapshot exactly one gain per group, which GroupGain relies on when it
        // indexes without a check. Missing gains become 1 and surplus ones are cut; the clamp
        // below then turns 1.5 into 1.
        s->m_gains.resize(groups.size(), 1.0f);
        for (float& gain : s->m_gains) gain = std::clamp(gain, 0.0f, 1.0f);
        mixer->m_snapshots.push_back(std::move(s));
    }
    mixer->m_from.assign(groups.size(), 1.0f);
    // The first snapshot is in force from the start, without a transition.
    if (!mixer->m_snapshots.empty()) {
        mixer->m_target = mixer->m_snapshots.front().get();
        mixer->m_from = mixer->m_target->m_gains;
    }
    return mixer;
}

std::shared_ptr<AudioMixer> AudioMixer::Load(std::string_view resourcePath, std::string* error) {
    std::string parseError;
    AssetNode root = Resources::Load(resourcePath, &parseError);
    auto fail = [&](const std::string& why) -> std::shared_ptr<AudioMixer> {
        if (error) *error = "audio mixer '" + std::string(resourcePath) + "': " + why;
        return nullptr;
    };
    if (!parseError.empty()) return fail(parseError);
    if (!root.IsObject()) return fail("no such asset, or it is not an object");
    std::vector<std::pair<std::string, std::string>> groups;
    AssetNode groupList = root["groups"];
    for (size_t i = 0; i < groupList.size(); ++i) {
        AssetNode g = groupList[i];
        if (!g["name"].IsString()) return fail("group " + std::to_string(i) + " has no name");
        groups.emplace_back(g["name"].AsString(), g["parent"].IsString() ? g["parent"].AsString() : "");
    }
    std::vector<std::pair<std::string, std::vector<float>>> snapshots;
    AssetNode snapList = root["snapshots"];
    for (size_t i = 0; i < snapList.size(); ++i) {
        AssetNode s = snapList[i];
        if (!s["name"].IsString()) return fail("snapshot " + std::to_string(i) + " has no name");
        // Groups the snapshot does not mention keep a gain of 1.
        std::vector<float> gains(groups.size(), 1.0f);
        AssetNode gainMap = s["gains"];
        for (const std::string& key : gainMap.Keys()) {
            auto it = std::find_if(groups.begin(), groups.end(), [&](const auto& g) { return g.first == key; });
            if (it == groups.end())
                return fail("snapshot '" + s["name"].AsString() + "' names unknown group '" + key + "'");
            if (!gainMap[key].IsNumber())
                return fail("snapshot '" + s["name"].AsString() + "': gain of '" + key + "' is not a number");
            gains[static_cast<size_t>(it - groups.begin())] = static_cast<float>(gainMap[key].AsNumber());
        }
        snapshots.emplace_back(s["name"].AsString(), std::move(gains));
    }
    std::string createError;
    auto mixer = Create(std::string(resourcePath), groups, snapshots, &createError);
    if (!mixer) {
        // Passed on as it is, because Create has already put the mixer's name in front; fail would
        // add it a second time.
        if (error) *error = createError;
        return nullptr;
    }
    if (root["startSnapshot"].IsString()) {
        const AudioMixerSnapshot* start = mixer->FindSnapshot(root["startSnapshot"].AsString());
        if (!start) return fail("start snapshot '" + root["startSnapshot"].AsString() + "' does not exist");
        // Zero seconds makes the named snapshot replace the first one at once.
        mixer->TransitionToSnapshot(*start, 0.0f);
    }
    return mixer;
}

// Matches any part of the name, case included, and returns the groups in mixer order.
std::vector<AudioMixerGroup*> AudioMixer::FindMatchingGroups(std::string_view subPath) {
    std::vector<AudioMixerGroup*> out;
    for (auto& g : m_groups) {
        if (g->m_name.find(subPath) != std::string::npos) out.push_back(g.get());
    }
    return out;
}

AudioMixerSnapshot* AudioMixer::FindSnapshot(std::string_view name) const {
    for (const auto& s : m_snapshots) {
        if (s->m_name == name) return s.get();
    }
    return nullptr;
}

// A clock set on the mixer takes precedence. Otherwise the world's unscaled time is used, and 0
// when there is no world.
double AudioMixer::Now() const {
    if (m_clock) return m_clock();
    World* w = World::Current();
    return w ? w->time().unscaledTime : 0.0;
}

void AudioMixer::TransitionToSnapshot(const AudioMixerSnapshot& snapshot, float seconds) {
    // Gains are matched to groups by index, so another mixer's snapshot would not fit and is
    // ignored.
    if (&snapshot.audioMixer() != this) return;
    // Blend from wherever the gains are now, so a transition can interrupt another.
    for (const auto& g : m_groups) m_from[static_cast<size_t>(g->m_index)] = GroupGain(*g);
    // Replaced only after the loop above, since GroupGain still needs the old target, start and
    // length. Interrupting a fade from 1 to 0 halfway stores 0.5 as the new starting gain.
    m_target = &snapshot;
    m_transitionStart = Now();
    // Zero and negative lengths both become 0, which GroupGain treats as already finished, so it
    // never divides by zero.
    m_transitionSeconds = seconds > 0.0f ? seconds : 0.0;
}

// Blends linearly from the stored gain to the target's. From 0.2 to 1.0 over 4 seconds, one second
// in gives t = 0.25 and 0.2 + 0.8 * 0.25 = 0.4. The clamp on t holds the target gain once the time
// is up.
float AudioMixer::GroupGain(const AudioMixerGroup& group) const {
    const size_t i = static_cast<size_t>(group.m_index);
    if (!m_target) return m_from[i];
    const float to = m_target->m_gains[i];
    if (m_transitionSeconds <= 0.0) return to;
    double t = (Now() - m_transitionStart) / m_transitionSeconds;
    t = std::clamp(t, 0.0, 1.0);
    return m_from[i] + (to - m_from[i]) * static_cast<float>(t);
}

// Follows the parent indices up the tree, so lowering a parent lowers everything beneath it. A
// group at 0.8 under a master at 0.5 comes out at 0.4. Create gives each child a parent with a
// lower index, so the walk cannot loop.
float AudioMixer::EffectiveGain(const AudioMixerGroup& group) const {
    float gain = 1.0f;
    for (int i = group.m_index; i >= 0; i = m_groups[static_cast<size_t>(i)]->m_parent) {
        gain *= GroupGain(*m_groups[static_cast<size_t>(i)]);
    }
    return gain;
}

}  // namespace engine
