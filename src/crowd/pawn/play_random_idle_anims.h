#pragma once
// Varies a character's idle: each time the current animation completes a loop, the
// idle blend heads for the next entry of a sequence, moving there at a set rate.
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/field_table.h"
#include "platform/tasks/timed_task.h"

namespace engine {
class Animator;
}

class PlayRandomIdleAnims : public engine::Component {
public:
    static void DescribeFields(engine::FieldTable<PlayRandomIdleAnims>& t);

    float target() const { return m_target; }
    float interpolator() const { return m_interpolator; }
    int sequenceIndex() const { return m_index; }

    int m_numIdleAnims = 6;
    std::vector<int> m_idleSequence;
    float m_lerpSpeed = 0.5f;  // blend units per second
    std::vector<std::string> m_animNames;
    float idleAnimDuration = 0.0f;

protected:
    void Start() override;
    void Update() override;

private:
    engine::TimedTask WatchLoops();

    engine::Handle<engine::Animator> m_animator;
    float m_interpolator = 0.0f;
    float m_target = 0.0f;
    int m_index = 0;
};
