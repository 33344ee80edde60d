/*
 * Splits the work between a task and the tick: WatchLoops detects the end of an animation loop and
 * sets m_target, while Update moves m_interpolator toward it and writes the result to the
 * animator. A change of target therefore shows as a gradual blend, not a jump.
 */
#include "crowd/pawn/play_random_idle_anims.h"

#include <cmath>

#include "platform/anim/animator.h"
#include "platform/core/mathf.h"
#include "platform/core/world.h"

namespace {
const int kIdleBlendHash = engine::Animator::StringToHash("IdleBlend");
}

void PlayRandomIdleAnims::DescribeFields(engine::FieldTable<PlayRandomIdleAnims>& t) {
    t.Field("m_numIdleAnims", &PlayRandomIdleAnims::m_numIdleAnims)
        .Field("m_idleSequence", &PlayRandomIdleAnims::m_idleSequence)
        .Field("m_lerpSpeed", &PlayRandomIdleAnims::m_lerpSpeed)
        .Field("m_animNames", &PlayRandomIdleAnims::m_animNames)
        .Field("idleAnimDuration", &PlayRandomIdleAnims::idleAnimDuration);
}

void PlayRandomIdleAnims::Start() {
    m_animator = GetComponent<engine::Animator>();
    StartTask(WatchLoops());
}

engine::TimedTask PlayRandomIdleAnims::WatchLoops() {
    // With no sequence the task ends and the target stays 0; this also keeps the modulo below from
    // dividing by zero.
    if (m_idleSequence.empty()) co_return;
    const int count = static_cast<int>(m_idleSequence.size());
    m_index = world().random().Range(0, count);
    float previous = 0.0f;
    for (;;) {
        if (engine::Animator* animator = m_animator.get()) {
            float t = animator->GetCurrentAnimatorStateInfo(0).normalizedTime;
            // Keeps only the fraction of the loop count, so going from 0.98 to 1.03 reads as 0.98
            // then 0.03, and that drop marks a finished loop.
            float phase = t - std::floor(t);
            if (phase < previous) {
                // Steps before reading, so the entry after the random start is used first; with 6
                // idles, entry 3 gives 3 / 5 = 0.6.
                m_index = (m_index + 1) % count;
                // One idle has no blend range: it stays at the first.
                m_target = m_numIdleAnims > 1 ? static_cast<float>(m_idleSequence[static_cast<size_t>(m_index)]) /
                                                    static_cast<float>(m_numIdleAnims - 1)
                                              : 0.0f;
            }
            previous = phase;
        }
        co_await engine::NextFrame{};
    }
}

void PlayRandomIdleAnims::Update() {
    m_interpolator = engine::Mathf::MoveTowards(m_interpolator, m_target, m_lerpSpeed * world().time().deltaTime);
    if (engine::Animator* animator = m_animator.get()) animator->SetFloat(kIdleBlendHash, m_interpolator);
}
