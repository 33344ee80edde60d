// Keyframed curves: Hermite segments, wrap modes, editing, and reading from assets.
#include "platform/anim/animation_curve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using engine::AnimationCurve;
using engine::Keyframe;
using WrapMode = engine::AnimationCurve::WrapMode;

namespace {

// The textbook cubic Hermite on one segment, written out independently.
double Hermite(const Keyframe& a, const Keyframe& b, double t) {
    // Tangents are slopes in value per unit of time, while s runs from 0 to 1 over the segment.
    // That is why the tangent terms in the return value are multiplied by span. The two keys must
    // differ in time, or the division for s has no finite result.
    const double span = b.time - a.time;
    const double s = (t - a.time) / span;
    return (2 * s * s * s - 3 * s * s + 1) * a.value + (s * s * s - 2 * s * s + s) * span * a.outTangent +
           (-2 * s * s * s + 3 * s * s) * b.value + (s * s * s - s * s) * span * b.inTangent;
}

TEST(AnimationCurveTest, EvaluatesHermiteSegmentsThroughItsKeys) {
    // The Keyframe fields are time, value, in-tangent and out-tangent. k1 has different slopes on
    // its two sides, -0.5 in and 2 out, so a curve that mixed them up would fail in one of the two
    // segments.
    const Keyframe k0{0.0f, 1.0f, 0.0f, 3.0f}, k1{2.0f, -1.0f, -0.5f, 2.0f}, k2{3.0f, 4.0f, 1.0f, 0.0f};
    AnimationCurve curve{k2, k0, k1};  // given out of order
    ASSERT_EQ(curve.length(), 3);
    EXPECT_EQ(curve[0], k0);
    // At a key the result must equal the stored value exactly; only points between keys get a
    // tolerance.
    for (const Keyframe& k : {k0, k1, k2}) EXPECT_EQ(curve.Evaluate(k.time), k.value);
    for (float t : {0.3f, 1.0f, 1.7f}) EXPECT_NEAR(curve.Evaluate(t), Hermite(k0, k1, t), 1e-5) << t;
    for (float t : {2.2f, 2.5f, 2.9f}) EXPECT_NEAR(curve.Evaluate(t), Hermite(k1, k2, t), 1e-5) << t;
}

TEST(AnimationCurveTest, FactoriesMakeLineSmoothStepAndConstant) {
    AnimationCurve line = AnimationCurve::Linear(1.0f, 2.0f, 3.0f, 6.0f);
    AnimationCurve smooth = AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
    AnimationCurve flat = AnimationCurve::Constant(0.0f, 5.0f, 7.0f);
    for (float s : {0.0f, 0.1f, 0.25f, 0.5f, 0.8f, 1.0f}) {
        EXPECT_NEAR(line.Evaluate(1.0f + 2.0f * s), 2.0f + 4.0f * s, 1e-5f) << s;
        EXPECT_NEAR(smooth.Evaluate(s), 3 * s * s - 2 * s * s * s, 1e-6f) << s;
        EXPECT_EQ(flat.Evaluate(5.0f * s), 7.0f);
    }
}

// A curve without keys reads 0, and one with a single key reads that key's value at both tested
// times, before and after it. A NaN time compares false with every key, so it needs an answer of
// its own: 0.
TEST(AnimationCurveTest, DegenerateCurves) {
    EXPECT_EQ(AnimationCurve().Evaluate(0.5f), 0.0f);
    AnimationCurve single{{2.0f, 4.0f}};
    EXPECT_EQ(single.Evaluate(-10.0f), 4.0f);
    EXPECT_EQ(single.Evaluate(10.0f), 4.0f);
    AnimationCurve line = AnimationCurve::Linear(0, 0, 1, 1);
    EXPECT_EQ(line.Evaluate(std::numeric_limits<float>::quiet_NaN()), 0.0f);
}

// The expected values come from folding the time back into 1 to 3. Loop at 6.0 is 5 past the first
// key, and 5 mod 2 = 1 lands on time 2, value 1. PingPong at 5.5 is 4.5 past it; a there-and-back
// trip takes 4, so 0.5 remains and the value is 0.5.
TEST(AnimationCurveTest, WrapModesBeforeAndAfterTheKeys) {
    struct Case {
        WrapMode mode;
        float t;
        float expected;
    };
    // A line from (1, 0) to (3, 2): span 2.
    const Case post[] = {
        {WrapMode::Clamp, 10.0f, 2.0f},   {WrapMode::Loop, 3.5f, 0.5f},     {WrapMode::Loop, 6.0f, 1.0f},
        {WrapMode::PingPong, 3.5f, 1.5f}, {WrapMode::PingPong, 5.5f, 0.5f},
    };
    // Before the first key, Loop at 0.5 is half a unit early and so reads half a unit before the
    // end, 1.5. PingPong mirrors the time at the first key to 1.5, which has the value 0.5.
    const Case pre[] = {
        {WrapMode::Clamp, -4.0f, 0.0f},
        {WrapMode::Loop, 0.5f, 1.5f},
        {WrapMode::PingPong, 0.5f, 0.5f},
    };
    // Each case gets a new curve, so a wrap mode set for one case cannot carry over to the next.
    for (const Case& c : post) {
        AnimationCurve curve = AnimationCurve::Linear(1.0f, 0.0f, 3.0f, 2.0f);
        curve.SetPostWrapMode(c.mode);
        EXPECT_NEAR(curve.Evaluate(c.t), c.expected, 1e-5f) << "post " << static_cast<int>(c.mode) << " at " << c.t;
        EXPECT_NEAR(curve.Evaluate(0.0f), 0.0f, 1e-6f) << "pre side stays clamped";
    }
    for (const Case& c : pre) {
        AnimationCurve curve = AnimationCurve::Linear(1.0f, 0.0f, 3.0f, 2.0f);
        curve.SetPreWrapMode(c.mode);
        EXPECT_NEAR(curve.Evaluate(c.t), c.expected, 1e-5f) << "pre " << static_cast<int>(c.mode) << " at " << c.t;
    }
}

// An infinite slope put into the Hermite formula would give NaN or infinity, so such a segment has
// to be handled as a step. It keeps 1 right up to the next key, whose own value 5 applies from
// time 1 on.
TEST(AnimationCurveTest, InfiniteTangentHoldsTheLeftValue) {
    const float inf = std::numeric_limits<float>::infinity();
    AnimationCurve steps{{0.0f, 1.0f, 0.0f, inf}, {1.0f, 5.0f, inf, 0.0f}};
    EXPECT_EQ(steps.Evaluate(0.99f), 1.0f);
    EXPECT_EQ(steps.Evaluate(1.0f), 5.0f);
}

// AddKey returns the index at which the key landed, or -1 when a key at that time exists already.
TEST(AnimationCurveTest, AddKeyKeepsTimeOrderAndRefusesDuplicates) {
    AnimationCurve curve;
    EXPECT_EQ(curve.AddKey(1.0f, 10.0f), 0);
    EXPECT_EQ(curve.AddKey(3.0f, 30.0f), 1);
    // Time 2 falls between the keys at 1 and 3, so the new key takes index 1 and the later one
    // moves up.
    EXPECT_EQ(curve.AddKey(2.0f, 20.0f), 1);
    EXPECT_EQ(curve.AddKey(0.0f, 0.0f), 0);
    EXPECT_EQ(curve.AddKey(2.0f, 99.0f), -1);
    ASSERT_EQ(curve.length(), 4);
    // Each value is ten times its time, so this checks the order and also that the refused 99 did
    // not replace the 20 at time 2.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(curve[i].value, 10.0f * static_cast<float>(i));
    // Removes the key at time 1, which brings the key at time 2 down to index 1. The two calls
    // after it use indexes outside the curve and must leave it as it is.
    curve.RemoveKey(1);
    curve.RemoveKey(17);
    curve.RemoveKey(-1);
    ASSERT_EQ(curve.length(), 3);
    EXPECT_EQ(curve[1].time, 2.0f);
}

// Reads a curve the way a component field is read. Broken JSON fails the test here, separately
// from the return value, so a false result means that the codec refused well-formed JSON.
bool ReadCurve(const char* json, AnimationCurve& out, std::string* error = nullptr) {
    engine::LoadContext ctx("curve.json");
    // The codec's errors must carry this field name; the test for malformed curves searches for
    // it.
    ctx.field = "m_curve";
    std::string parseError;
    engine::AssetNode node = engine::AssetNode::Parse(json, &parseError);
    EXPECT_TRUE(parseError.empty()) << parseError;
    bool ok = engine::FieldCodec<AnimationCurve>::Read(node, out, ctx);
    if (error) *error = ctx.error();
    return ok;
}

TEST(AnimationCurveTest, ReadsFromAssets) {
    AnimationCurve curve;
    // The three keys use the three accepted forms: four numbers, two numbers with both tangents 0,
    // and an object whose omitted tangent is 0.
    ASSERT_TRUE(ReadCurve(R"({"keys": [[0, 0, 0, 1], [1, 1], {"time": 2, "value": 3, "inTangent": 0.5}],
                              "preWrap": "PingPong", "postWrap": "Loop"})",
                          curve));
    ASSERT_EQ(curve.length(), 3);
    EXPECT_EQ(curve[0], Keyframe(0, 0, 0, 1));
    EXPECT_EQ(curve[1], Keyframe(1, 1, 0, 0));
    EXPECT_EQ(curve[2], Keyframe(2, 3, 0.5f, 0));
    EXPECT_EQ(curve.preWrapMode(), WrapMode::PingPong);
    EXPECT_EQ(curve.postWrapMode(), WrapMode::Loop);

    // A plain array of keys is accepted too, and the wrap mode then stays at Clamp.
    AnimationCurve bare;
    ASSERT_TRUE(ReadCurve("[[0, 2], [1, 4]]", bare));
    EXPECT_EQ(bare.length(), 2);
    EXPECT_EQ(bare.postWrapMode(), WrapMode::Clamp);
}

TEST(AnimationCurveTest, RejectsMalformedCurves) {
    const char* bad[] = {
        R"({"keys": [[1, 0], [0, 1]]})",  // out of order
        R"({"keys": [[0, 0], [0, 1]]})",  // two keys at one time
        R"({"keys": [[0, 0, 1]]})",       // three numbers
        R"({"keys": [[0]]})",             // one number
        R"({"keys": [{"value": 1}]})",    // no time
        R"({"keys": [], "postWrap": "Bounce"})",
        R"({"keys": [], "speed": 2})",
        R"("linear")",
    };
    // Being refused is not enough: the message must also name the field, so that the fault can be
    // found in the asset.
    for (const char* json : bad) {
        AnimationCurve curve;
        std::string error;
        EXPECT_FALSE(ReadCurve(json, curve, &error)) << json;
        EXPECT_NE(error.find("m_curve"), std::string::npos) << error;
    }
}

}  // namespace
