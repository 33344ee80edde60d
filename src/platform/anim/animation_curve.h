#pragma once
// A keyframed float curve, the kind designers draw in an editor to shape a value
// over time. Between two keys the curve is a cubic Hermite segment built from the
// keys' values and tangents; before the first and after the last key it follows
// its wrap modes (by default it holds the end keys' values).
//
// Assets write a curve as
//   {"keys": [[t, v, inTangent, outTangent], [t, v], ...], "preWrap": "Clamp", "postWrap": "Loop"}
// or as the bare key array. A key of two numbers has flat tangents; the wrap modes
// are "Clamp" (default), "Loop" and "PingPong"; keys must be in increasing time.
#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/field_codec.h"

namespace engine {

struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    // Slopes (value per second) arriving at and leaving the key. An infinite
    // tangent makes the segment on that side a step that holds the left key's value.
    float inTangent = 0.0f;
    float outTangent = 0.0f;

    constexpr Keyframe() = default;
    constexpr Keyframe(float t, float v, float in = 0.0f, float out = 0.0f)
        : time(t), value(v), inTangent(in), outTangent(out) {}
    constexpr bool operator==(const Keyframe&) const = default;
};

class AnimationCurve {
public:
    enum class WrapMode : unsigned char { Clamp, Loop, PingPong };

    AnimationCurve() = default;
    // Keys are sorted by time; of several keys at one time the first is kept.
    explicit AnimationCurve(std::vector<Keyframe> keys);
    AnimationCurve(std::initializer_list<Keyframe> keys) : AnimationCurve(std::vector<Keyframe>(keys)) {}

    // A straight line from (t0, v0) to (t1, v1).
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    // Leaves (t0, v0) and arrives at (t1, v1) with zero slope: a smooth step.
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);
    // Holds value from t0 to t1.
    static AnimationCurve Constant(float t0, float t1, float value);

    // The curve's value at time t. An empty curve is 0 everywhere, a single key is its value.
    float Evaluate(float t) const;

    // Inserts the key in time order and returns its index, or -1 when a key
    // already sits at that time (the curve is then unchanged).
    int AddKey(Keyframe key);
    int AddKey(float time, float value) { return AddKey(Keyframe{time, value}); }
    // Out-of-range indices are ignored.
    void RemoveKey(int index);
    void ClearKeys() { m_keys.clear(); }

    const std::vector<Keyframe>& keys() const { return m_keys; }
    int length() const { return static_cast<int>(m_keys.size()); }
    const Keyframe& operator[](int index) const { return m_keys[static_cast<size_t>(index)]; }

    WrapMode preWrapMode() const { return m_preWrap; }
    WrapMode postWrapMode() const { return m_postWrap; }
    void SetPreWrapMode(WrapMode mode) { m_preWrap = mode; }
    void SetPostWrapMode(WrapMode mode) { m_postWrap = mode; }

    bool operator==(const AnimationCurve&) const = default;

private:
    float WrapTime(float t) const;
    static float EvaluateSegment(const Keyframe& a, const Keyframe& b, float t);

    std::vector<Keyframe> m_keys;
    WrapMode m_preWrap = WrapMode::Clamp;
    WrapMode m_postWrap = WrapMode::Clamp;
};

template <>
struct EnumNames<AnimationCurve::WrapMode> {
    static constexpr bool defined = true;
    static constexpr std::pair<AnimationCurve::WrapMode, const char*> values[] = {
        {AnimationCurve::WrapMode::Clamp, "Clamp"},
        {AnimationCurve::WrapMode::Loop, "Loop"},
        {AnimationCurve::WrapMode::PingPong, "PingPong"},
    };
};

// [t, v] or [t, v, inTangent, outTangent], or {"time", "value", "inTangent", "outTangent"}.
template <>
struct FieldCodec<Keyframe> {
    static bool Read(const AssetNode& n, Keyframe& out, LoadContext& ctx) {
        if (n.IsObject()) {
            out = {};
            for (const std::string& key : n.Keys()) {
                float* target = key == "time"         ? &out.time
                                : key == "value"      ? &out.value
                                : key == "inTangent"  ? &out.inTangent
                                : key == "outTangent" ? &out.outTangent
                                                      : nullptr;
                if (!target) return ctx.Fail("unknown key field \"" + key + "\"");
                if (!FieldCodec<float>::Read(n[key], *target, ctx)) return false;
            }
            if (!n.Has("time") || !n.Has("value")) return ctx.Fail("a key needs \"time\" and \"value\"");
            return true;
        }
        float f[4] = {0, 0, 0, 0};
        if (!ReadFloats(n, f, 2, 4, "a key as [time, value] or [time, value, inTangent, outTangent]", ctx)) {
            return false;
        }
        if (n.size() == 3) return ctx.Fail("a key has either 2 numbers or 4, not 3");
        out = {f[0], f[1], f[2], f[3]};
        return true;
    }
};

template <>
struct FieldCodec<AnimationCurve> {
    static bool Read(const AssetNode& n, AnimationCurve& out, LoadContext& ctx) {
        std::vector<Keyframe> keys;
        AnimationCurve::WrapMode pre = AnimationCurve::WrapMode::Clamp, post = AnimationCurve::WrapMode::Clamp;
        const std::string field = ctx.field;
        if (n.IsArray()) {
            if (!FieldCodec<std::vector<Keyframe>>::Read(n, keys, ctx)) return false;
        } else if (n.IsObject()) {
            for (const std::string& key : n.Keys()) {
                ctx.field = field + "." + key;
                bool ok = key == "keys"       ? FieldCodec<std::vector<Keyframe>>::Read(n[key], keys, ctx)
                          : key == "preWrap"  ? FieldCodec<AnimationCurve::WrapMode>::Read(n[key], pre, ctx)
                          : key == "postWrap" ? FieldCodec<AnimationCurve::WrapMode>::Read(n[key], post, ctx)
                                              : ctx.Fail("unknown curve field");
                if (!ok) return false;
            }
            ctx.field = field;
        } else {
            return ctx.Fail(std::string("expected a curve as {\"keys\": [...]} or an array of keys, got ") +
                            n.kindName());
        }
        for (size_t i = 1; i < keys.size(); ++i) {
            if (!(keys[i].time > keys[i - 1].time)) {
                return ctx.Fail("curve keys must be in increasing time order (key " + std::to_string(i) + ")");
            }
        }
        out = AnimationCurve(std::move(keys));
        out.SetPreWrapMode(pre);
        out.SetPostWrapMode(post);
        return true;
    }
};

}  // namespace engine
