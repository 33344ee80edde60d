/*
 * Builds float curves from keyframes and samples them. The constructor and AddKey keep the keys
 * strictly increasing in time, which Evaluate relies on to find a segment by binary search.
 * WrapTime first folds a sample time into the key range, then EvaluateSegment blends between the
 * two neighbouring keys.
 */
#include "platform/anim/animation_curve.h"

#include <algorithm>

#include "platform/core/mathf.h"

namespace engine {

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : m_keys(std::move(keys)) {
    std::stable_sort(m_keys.begin(), m_keys.end(),
                     [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
    // Because the sort is stable, keys at one time keep their given order, so erasing the later
    // ones leaves the first.
    m_keys.erase(std::unique(m_keys.begin(), m_keys.end(),
                             [](const Keyframe& a, const Keyframe& b) { return a.time == b.time; }),
                 m_keys.end());
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    // Two equal times give slope 0 instead of a division by zero.
    float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
    return AnimationCurve{{t0, v0, 0.0f, slope}, {t1, v1, slope, 0.0f}};
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
    return AnimationCurve{{t0, v0, 0.0f, 0.0f}, {t1, v1, 0.0f, 0.0f}};
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float value) {
    return AnimationCurve{{t0, value, 0.0f, 0.0f}, {t1, value, 0.0f, 0.0f}};
}

int AnimationCurve::AddKey(Keyframe key) {
    auto at =
        std::lower_bound(m_keys.begin(), m_keys.end(), key.time, [](const Keyframe& k, float t) { return k.time < t; });
    if (at != m_keys.end() && at->time == key.time) return -1;
    at = m_keys.insert(at, key);
    return static_cast<int>(at - m_keys.begin());
}

void AnimationCurve::RemoveKey(int index) {
    if (index < 0 || index >= length()) return;
    m_keys.erase(m_keys.begin() + index);
}

float AnimationCurve::WrapTime(float t) const {
    const float first = m_keys.front().time;
    const float last = m_keys.back().time;
    const float span = last - first;
    // Wrapping applies only outside the range, so t equal to the last time samples the last key
    // even in Loop. With keys from 1 to 3, t = 3.5 becomes 1.5 in Loop and 2.5 in PingPong.
    WrapMode mode = t < first ? m_preWrap : (t > last ? m_postWrap : WrapMode::Clamp);
    if (span <= 0.0f) mode = WrapMode::Clamp;
    switch (mode) {
        case WrapMode::Loop: return first + Mathf::Repeat(t - first, span);
        case WrapMode::PingPong: return first + Mathf::PingPong(t - first, span);
        case WrapMode::Clamp:
        default: return Mathf::Clamp(t, first, last);
    }
}

float AnimationCurve::EvaluateSegment(const Keyframe& a, const Keyframe& b, float t) {
    const float span = b.time - a.time;
    // An infinite tangent would turn the sums below into infinity or NaN, so the segment holds the
    // left value.
    if (!std::isfinite(a.outTangent) || !std::isfinite(b.inTangent)) return a.value;
    const float s = (t - a.time) / span;
    const float s2 = s * s;
    const float s3 = s2 * s;
    const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    const float h10 = s3 - 2.0f * s2 + s;
    const float h01 = -2.0f * s3 + 3.0f * s2;
    const float h11 = s3 - s2;
    return h00 * a.value + h10 * span * a.outTangent + h01 * b.value + h11 * span * b.inTangent;
}

float AnimationCurve::Evaluate(float t) const {
    if (m_keys.empty()) return 0.0f;
    if (m_keys.size() == 1 || std::isnan(t)) return m_keys.front().value;
    t = WrapTime(t);
    // The first key later than t closes the segment; keys are strictly increasing.
    auto next =
        std::upper_bound(m_keys.begin(), m_keys.end(), t, [](float time, const Keyframe& k) { return time < k.time; });
    // Reached when t is the last key's time, since no key is later.
    if (next == m_keys.end()) return m_keys.back().value;
    if (next == m_keys.begin()) return m_keys.front().value;
    return EvaluateSegment(*(next - 1), *next, t);
}

}  // namespace engine
