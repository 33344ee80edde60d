// The easing functions against their formulas, their exact end points, and the
// lookups that turn a type or a curve into an ease function.
#include "util/tween/zb_ease.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

#include "platform/core/load_context.h"

using ZBGameplay::EaseFunction;
using ZBGameplay::ZBEase;

namespace {

// The constants are doubles, so the reference formulas carry more precision than the float inputs
// the tests feed in.
constexpr double kPi = 3.14159265358979323846;
// kC3 is kC1 + 1 so that the back curve lands on 1: at x = 1 its formula gives kC3 - kC1. kC2
// plays the kC1 role in the in-out form.
constexpr double kC1 = 1.70158, kC3 = kC1 + 1.0, kC2 = kC1 * 1.525;
constexpr double kC4 = 2.0 * kPi / 3.0, kC5 = 2.0 * kPi / 4.5;

// Four parabolas of equal steepness, each shifted along x and raised. Neighbours meet at height 1:
// at x = 1 / 2.75 the first gives 7.5625 / 7.5625 = 1 and the second gives 0.25 + 0.75 = 1. A
// threshold value itself belongs to the later branch, because the tests use a strict less-than.
double OutBounce(double x) {
    const double n = 7.5625, d = 2.75;
    if (x < 1 / d) return n * x * x;
    if (x < 2 / d) return n * (x - 1.5 / d) * (x - 1.5 / d) + 0.75;
    if (x < 2.5 / d) return n * (x - 2.25 / d) * (x - 2.25 / d) + 0.9375;
    return n * (x - 2.625 / d) * (x - 2.625 / d) + 0.984375;
}

// Ties an enum value to the function GetEase must return for it and to an independent formula. The
// function stays a plain pointer so that it can be compared by address.
struct EaseCase {
    const char* name;
    ZBEase::Type type;
    ZBEase::Function function;
    std::function<double(double)> formula;
};

// Shared by the formula, end-point and lookup tests, so one row covers a new ease in all three. In
// the split in-out rows x = 0.5 takes the second half; for InOutQuad that gives 1 - 1 / 2 = 0.5,
// where the first half also ends.
const EaseCase kCases[] = {
    {"Linear", ZBEase::LINEAR, ZBEase::Linear, [](double x) { return x; }},
    {"InSine", ZBEase::IN_SINE, ZBEase::EaseInSine, [](double x) { return 1 - std::cos(x * kPi / 2); }},
    {"OutSine", ZBEase::OUT_SINE, ZBEase::EaseOutSine, [](double x) { return std::sin(x * kPi / 2); }},
    {"InOutSine", ZBEase::IN_OUT_SINE, ZBEase::EaseInOutSine, [](double x) { return -(std::cos(kPi * x) - 1) / 2; }},
    {"InBack", ZBEase::IN_BACK, ZBEase::EaseInBack, [](double x) { return kC3 * x * x * x - kC1 * x * x; }},
    {"OutBack", ZBEase::OUT_BACK, ZBEase::EaseOutBack,
     [](double x) { return 1 + kC3 * std::pow(x - 1, 3) + kC1 * std::pow(x - 1, 2); }},
    {"InOutBack", ZBEase::IN_OUT_BACK, ZBEase::EaseInOutBack,
     [](double x) {
         return x < 0.5 ? std::pow(2 * x, 2) * ((kC2 + 1) * 2 * x - kC2) / 2
                        : (std::pow(2 * x - 2, 2) * ((kC2 + 1) * (2 * x - 2) + kC2) + 2) / 2;
     }},
    {"InQuad", ZBEase::IN_QUAD, ZBEase::EaseInQuad, [](double x) { return x * x; }},
    {"OutQuad", ZBEase::OUT_QUAD, ZBEase::EaseOutQuad, [](double x) { return 1 - std::pow(1 - x, 2); }},
    {"InOutQuad", ZBEase::IN_OUT_QUAD, ZBEase::EaseInOutQuad,
     [](double x) { return x < 0.5 ? 2 * x * x : 1 - std::pow(2 - 2 * x, 2) / 2; }},
    {"InCubic", ZBEase::IN_CUBIC, ZBEase::EaseInCubic, [](double x) { return std::pow(x, 3); }},
    {"OutCubic", ZBEase::OUT_CUBIC, ZBEase::EaseOutCubic, [](double x) { return 1 - std::pow(1 - x, 3); }},
    {"InOutCubic", ZBEase::IN_OUT_CUBIC, ZBEase::EaseInOutCubic,
     [](double x) { return x < 0.5 ? 4 * std::pow(x, 3) : 1 - std::pow(2 - 2 * x, 3) / 2; }},
    {"InQuart", ZBEase::IN_QUART, ZBEase::EaseInQuart, [](double x) { return std::pow(x, 4); }},
    {"OutQuart", ZBEase::OUT_QUART, ZBEase::EaseOutQuart, [](double x) { return 1 - std::pow(1 - x, 4); }},
    {"InOutQuart", ZBEase::IN_OUT_QUART, ZBEase::EaseInOutQuart,
     [](double x) { return x < 0.5 ? 8 * std::pow(x, 4) : 1 - std::pow(2 - 2 * x, 4) / 2; }},
    {"InQuint", ZBEase::IN_QUINT, ZBEase::EaseInQuint, [](double x) { return std::pow(x, 5); }},
    {"OutQuint", ZBEase::OUT_QUINT, ZBEase::EaseOutQuint, [](double x) { return 1 - std::pow(1 - x, 5); }},
    {"InOutQuint", ZBEase::IN_OUT_QUINT, ZBEase::EaseInOutQuint,
     [](double x) { return x < 0.5 ? 16 * std::pow(x, 5) : 1 - std::pow(2 - 2 * x, 5) / 2; }},
    {"InExpo", ZBEase::IN_EXPO, ZBEase::EaseInExpo, [](double x) { return x == 0 ? 0 : std::pow(2, 10 * x - 10); }},
    {"OutExpo", ZBEase::OUT_EXPO, ZBEase::EaseOutExpo, [](double x) { return x == 1 ? 1 : 1 - std::pow(2, -10 * x); }},
    {"InOutExpo", ZBEase::IN_OUT_EXPO, ZBEase::EaseInOutExpo,
     [](double x) {
         // Without this line x = 0 would give 2^-10 / 2, about 0.0005, and x = 1 would fall short
         // of 1 by the same amount.
         if (x == 0 || x == 1) return x;
         return x < 0.5 ? std::pow(2, 20 * x - 10) / 2 : (2 - std::pow(2, 10 - 20 * x)) / 2;
     }},
    {"InCirc", ZBEase::IN_CIRC, ZBEase::EaseInCirc, [](double x) { return 1 - std::sqrt(1 - x * x); }},
    {"OutCirc", ZBEase::OUT_CIRC, ZBEase::EaseOutCirc, [](double x) { return std::sqrt(1 - std::pow(x - 1, 2)); }},
    {"InOutCirc", ZBEase::IN_OUT_CIRC, ZBEase::EaseInOutCirc,
     [](double x) {
         return x < 0.5 ? (1 - std::sqrt(1 - std::pow(2 * x, 2))) / 2 : (std::sqrt(1 - std::pow(2 - 2 * x, 2)) + 1) / 2;
     }},
    {"InElastic", ZBEase::IN_ELASTIC, ZBEase::EaseInElastic,
     [](double x) {
         // The sine does not vanish at x = 0: the expression there would be about -0.0005 instead
         // of 0.
         if (x == 0 || x == 1) return x;
         return -std::pow(2, 10 * x - 10) * std::sin((10 * x - 10.75) * kC4);
     }},
    {"OutElastic", ZBEase::OUT_ELASTIC, ZBEase::EaseOutElastic,
     [](double x) {
         // Here the far end needs the guard: at x = 1 the decayed sine would still leave about
         // 1.0005.
         if (x == 0 || x == 1) return x;
         return std::pow(2, -10 * x) * std::sin((10 * x - 0.75) * kC4) + 1;
     }},
    {"InOutElastic", ZBEase::IN_OUT_ELASTIC, ZBEase::EaseInOutElastic,
     [](double x) {
         if (x == 0 || x == 1) return x;
         // Both halves share this sine. At x = 0.5 its angle is -1.125 * 80 = -90 degrees, so s =
         // -1 and either half gives 0.5.
         const double s = std::sin((20 * x - 11.125) * kC5);
         return x < 0.5 ? -std::pow(2, 20 * x - 10) * s / 2 : std::pow(2, 10 - 20 * x) * s / 2 + 1;
     }},
    {"InBounce", ZBEase::IN_BOUNCE, ZBEase::EaseInBounce, [](double x) { return 1 - OutBounce(1 - x); }},
    {"OutBounce", ZBEase::OUT_BOUNCE, ZBEase::EaseOutBounce, OutBounce},
    {"InOutBounce", ZBEase::IN_OUT_BOUNCE, ZBEase::EaseInOutBounce,
     [](double x) { return x < 0.5 ? (1 - OutBounce(1 - 2 * x)) / 2 : (1 + OutBounce(2 * x - 1)) / 2; }},
};

TEST(ZBEaseTest, EveryFunctionFollowsItsFormula) {
    // Fails when a row is added or dropped without changing the count, so the loops cannot
    // silently cover fewer functions.
    ASSERT_EQ(std::size(kCases), 31u);
    // The points lie on both sides of 0.5 and on it, and they reach all four bounce branches: 0.3,
    // 0.6, 0.9 and 0.95 each land in a different one.
    const float points[] = {0.0f, 0.1f, 0.25f, 0.3f, 0.4f, 0.45f, 0.5f, 0.55f, 0.6f, 0.75f, 0.8f, 0.9f, 0.95f, 1.0f};
    for (const EaseCase& c : kCases) {
        for (float x : points) {
            // The formula receives the same float widened to double, so the rounding of a value
            // such as 0.1f affects both sides alike and the tolerance only has to absorb the
            // function's own error.
            EXPECT_NEAR(c.function(x), c.formula(x), 2e-6) << c.name << " at " << x;
        }
    }
}

// A tolerance is used because sines and products of rounded constants need not land exactly on 0
// or 1.
TEST(ZBEaseTest, EveryFunctionStartsAtZeroAndEndsAtOne) {
    for (const EaseCase& c : kCases) {
        EXPECT_NEAR(c.function(0.0f), 0.0f, 1e-6f) << c.name;
        EXPECT_NEAR(c.function(1.0f), 1.0f, 1e-6f) << c.name;
    }
}

// Exact equality is asked only where an end point is a special case, or where the float arithmetic
// can be repeated step for step.
TEST(ZBEaseTest, SpecialCasesAreExact) {
    EXPECT_EQ(ZBEase::EaseInExpo(0.0f), 0.0f);
    EXPECT_EQ(ZBEase::EaseOutExpo(1.0f), 1.0f);
    EXPECT_EQ(ZBEase::EaseInOutExpo(0.0f), 0.0f);
    EXPECT_EQ(ZBEase::EaseInOutExpo(1.0f), 1.0f);
    for (auto f : {ZBEase::EaseInElastic, ZBEase::EaseOutElastic, ZBEase::EaseInOutElastic}) {
        EXPECT_EQ(f(0.0f), 0.0f);
        EXPECT_EQ(f(1.0f), 1.0f);
    }
    // 0.5 lies between 1 / 2.75 and 2 / 2.75, so the second branch applies and the result is about
    // 0.7656. The expected value is built from float literals in the same order, since a different
    // order could round to another last bit.
    const float d = 0.5f - 1.5f / 2.75f;
    EXPECT_EQ(ZBEase::EaseOutBounce(0.5f), 7.5625f * d * d + 0.75f);
}

TEST(ZBEaseTest, BounceBranchesMeetAtTheirThresholds) {
    // Either side of each threshold the curve is continuous, so a wrong branch shows as a jump.
    for (double threshold : {1.0 / 2.75, 2.0 / 2.75, 2.5 / 2.75}) {
        // Stepping one float down and one up from the rounded threshold brackets the true one,
        // whichever way the cast rounded.
        const float below = std::nextafter(static_cast<float>(threshold), 0.0f);
        const float above = std::nextafter(static_cast<float>(threshold), 1.0f);
        EXPECT_NEAR(ZBEase::EaseOutBounce(below), OutBounce(below), 1e-6) << threshold;
        EXPECT_NEAR(ZBEase::EaseOutBounce(above), OutBounce(above), 1e-6) << threshold;
    }
    // The float nearest 2.5 / 2.75 lies above it, so it takes the last branch.
    const float nearest = static_cast<float>(2.5 / 2.75);
    // Guards the premise of the exact check below: had the cast rounded down, the input would
    // belong to the third branch.
    ASSERT_GT(static_cast<double>(nearest), 2.5 / 2.75);
    const float y = nearest - 2.625f / 2.75f;
    EXPECT_EQ(ZBEase::EaseOutBounce(nearest), 7.5625f * y * y + 0.984375f);
}

TEST(ZBEaseTest, BackOvershootsAboveOneBeforeTheEnd) {
    float peak = 0.0f;
    // The peak is near x = 0.58 at about 1.10, so steps of 0.01 come close enough to pass the 1.09
    // bound.
    for (int i = 1; i < 100; ++i) peak = std::fmax(peak, ZBEase::EaseOutBack(static_cast<float>(i) / 100.0f));
    EXPECT_GT(peak, 1.09f);
    // The mirrored dip: 2.70158 * 0.027 - 1.70158 * 0.09 is about -0.08.
    EXPECT_LT(ZBEase::EaseInBack(0.3f), 0.0f);
}

// Callers that need results inside the curve's normal span must limit the input themselves.
// Clamping would turn the first two results into 1 and 0.
TEST(ZBEaseTest, InputIsNotClamped) {
    EXPECT_EQ(ZBEase::Linear(2.0f), 2.0f);
    EXPECT_EQ(ZBEase::EaseInQuad(-1.0f), 1.0f);
    EXPECT_GT(ZBEase::EaseOutBack(1.25f), 1.1f);
    // 1 - 1.5 * 1.5 is negative, so the square root yields NaN, which spreads through later
    // arithmetic.
    EXPECT_TRUE(std::isnan(ZBEase::EaseInCirc(1.5f)));
}

TEST(ZBEaseTest, GetEaseReturnsTheFunctionOfEachType) {
    for (const EaseCase& c : kCases) {
        EaseFunction f = ZBEase::GetEase(c.type);
        // target returns null unless the wrapper holds exactly this pointer type, so a lambda
        // around the right function would fail here. The assertion must come before the
        // dereference below.
        ASSERT_NE(f.target<ZBEase::Function>(), nullptr) << c.name;
        EXPECT_EQ(*f.target<ZBEase::Function>(), c.function) << c.name;
    }
    // Names the pair directly, independent of the table.
    EXPECT_EQ(*ZBEase::GetEase(ZBEase::OUT_EXPO).target<ZBEase::Function>(), &ZBEase::EaseOutExpo);
}

TEST(ZBEaseTest, NoneAndUnknownTypesAndMissingCurveGiveLinear) {
    // Casting from int reaches values that have no row in the table, both below and above its
    // range.
    for (int value : {31, 99, -1, 32}) {
        EaseFunction f = ZBEase::GetEase(static_cast<ZBEase::Type>(value));
        ASSERT_NE(f.target<ZBEase::Function>(), nullptr) << value;
        EXPECT_EQ(*f.target<ZBEase::Function>(), &ZBEase::Linear) << value;
    }
    // The cast gives the null pointer the curve type, which selects the curve lookup.
    EaseFunction missing = ZBEase::GetEase(static_cast<const engine::AnimationCurve*>(nullptr));
    ASSERT_NE(missing.target<ZBEase::Function>(), nullptr);
    EXPECT_EQ(*missing.target<ZBEase::Function>(), &ZBEase::Linear);
}

TEST(ZBEaseTest, CurveEaseEvaluatesACopyOfTheCurve) {
    // A straight line from (0, 0) to (1, 2), so the midpoint is 1. Heap ownership lets the test
    // destroy the curve while f is still alive.
    auto curve = std::make_unique<engine::AnimationCurve>(engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 2.0f));
    EaseFunction f = ZBEase::GetEase(curve.get());
    EXPECT_FLOAT_EQ(f(0.5f), 1.0f);
    EXPECT_FLOAT_EQ(f(3.0f), 2.0f);  // the curve's own clamp, not the ease's
    // The edit comes before the destruction so that both kinds of sharing are tested: a shared
    // curve would now give 10 at 0.5, and a kept pointer would dangle after the reset.
    curve->AddKey(0.5f, 10.0f);
    curve.reset();
    EXPECT_FLOAT_EQ(f(0.5f), 1.0f);
}

TEST(ZBEaseTest, TypeFieldsReadByNameOrNumber) {
    engine::LoadContext ctx("test");
    // Starts at a value that differs from the first expected result, so a read that reports
    // success without storing anything is caught.
    ZBEase::Type type = ZBEase::LINEAR;
    ASSERT_TRUE(engine::FieldCodec<ZBEase::Type>::Read(engine::AssetNode::Parse("\"OUT_BACK\"", nullptr), type, ctx));
    EXPECT_EQ(type, ZBEase::OUT_BACK);
    // Pins the enum's numbering: inserting a type before OUT_EXPO would change what a stored 20
    // means.
    ASSERT_TRUE(engine::FieldCodec<ZBEase::Type>::Read(engine::AssetNode::Parse("20", nullptr), type, ctx));
    EXPECT_EQ(type, ZBEase::Type::OUT_EXPO);
    // An unknown name is reported as a failed read rather than falling back to linear, unlike an
    // unknown number passed to GetEase.
    EXPECT_FALSE(
        engine::FieldCodec<ZBEase::Type>::Read(engine::AssetNode::Parse("\"OUT_WOBBLE\"", nullptr), type, ctx));
}

}  // namespace
