/*
 * Tests the free maths helpers in Utils with tables of worked values, chosen mostly around
 * boundaries such as half turns, the ends of a curve and the teens among ordinals. UnwindAngle is
 * also swept against a simple loop that defines the expected result, then given inputs on which
 * that loop would be slow or never finish.
 */
#include "util/math/utils.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

namespace Utils = ZBGameplay::Utils;
using engine::Vector3;

TEST(Utils, SharesKeyInterpolateAndLimitMagnitudeWithMathHelper) {
    // (5 - 2) / (8 - 2) = 0.5. The keys 1 and 9 lie outside 2..8 and are held at the ends of the
    // output range.
    EXPECT_FLOAT_EQ(0.5f, Utils::KeyInterpolate(5, 2, 8, 0, 1));
    EXPECT_FLOAT_EQ(0.0f, Utils::KeyInterpolate(1, 2, 8, 0, 1));
    EXPECT_FLOAT_EQ(1.0f, Utils::KeyInterpolate(9, 2, 8, 0, 1));
    // The length is 5, so a limit of 2.5 halves each component.
    Vector3 v = Utils::LimitMagnitude(Vector3{3, 4, 0}, 2.5f);
    EXPECT_FLOAT_EQ(1.5f, v.x);
    EXPECT_FLOAT_EQ(2.0f, v.y);
}

TEST(Utils, LerpIsUnclamped) {
    EXPECT_FLOAT_EQ(15.0f, Utils::Lerp(10.0f, 20.0f, 0.5f));
    EXPECT_FLOAT_EQ(30.0f, Utils::Lerp(10.0f, 20.0f, 2.0f));
    EXPECT_FLOAT_EQ(5.0f, Utils::Lerp(10.0f, 20.0f, -0.5f));
    EXPECT_EQ((Vector3{3, -2, 4}), Utils::Lerp(Vector3{1, 0, 2}, Vector3{2, -1, 3}, 2.0f));
    engine::Vector2 v = Utils::Lerp(engine::Vector2{0, 0}, engine::Vector2{2, 4}, 1.5f);
    EXPECT_EQ((engine::Vector2{3, 6}), v);
}

// The definition: whole turns off one at a time.
float UnwindByTurns(float a) {
    while (a > 180.0f) a -= 360.0f;
    while (a < -180.0f) a += 360.0f;
    // The comparisons are strict, so both ends of the range survive: 540 becomes 180 and -540
    // becomes -180.
    return a;
}

TEST(Utils, UnwindAngle) {
    struct Case {
        float in, expected;
    };
    const Case cases[] = {{540, 180}, {-190, 170}, {180, 180}, {-180, -180}, {181, -179},     {-540, -180},
                          {0, 0},     {725, 5},    {-725, -5}, {360, 0},     {179.5f, 179.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_FLOAT_EQ(c.expected, Utils::UnwindAngle(c.in));
    }
    for (float a = -5000.0f; a <= 5000.0f; a += 7.3f) {
        // Compared exactly rather than within a tolerance, over almost 14 turns each way.
        ASSERT_EQ(UnwindByTurns(a), Utils::UnwindAngle(a)) << a;
    }
}

TEST(Utils, UnwindAngleReturnsAtOnceForHugeOrEndlessAngles) {
    float r = Utils::UnwindAngle(3.0e9f);
    EXPECT_GE(r, -180.0f);
    EXPECT_LE(r, 180.0f);
    EXPECT_FLOAT_EQ(120.0f, r);  // 3e9 = 8333333 turns + 120
    // Taking 360 from infinity leaves infinity, so removing turns one by one would never end. NaN
    // is the expected answer.
    EXPECT_TRUE(std::isnan(Utils::UnwindAngle(INFINITY)));
    EXPECT_TRUE(std::isnan(Utils::UnwindAngle(-INFINITY)));
    EXPECT_TRUE(std::isnan(Utils::UnwindAngle(NAN)));
}

TEST(Utils, EvaluateLerpCurve) {
    const std::vector<float> keys{0, 1, 2};
    const std::vector<float> values{0, 10, 30};
    struct Case {
        float key, expected;
    };
    // Key 1.5 is halfway from 10 to 30, hence 20. The last key is already outside the curve, so 2
    // gives 0 just as -0.1 and 5 do.
    const Case cases[] = {{1.5f, 20}, {0, 0}, {0.25f, 2.5f}, {1, 10}, {1.999f, 29.98f}, {2, 0}, {-0.1f, 0}, {5, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_NEAR(c.expected, Utils::EvaluateLerpCurve(keys, values, c.key), 1e-3f);
    }
    const std::vector<float> falling{5, 1};
    EXPECT_FLOAT_EQ(3.0f, Utils::EvaluateLerpCurve(std::vector<float>{0, 4}, falling, 2));
    // A single key spans no segment, so even an exact hit gives 0.
    EXPECT_FLOAT_EQ(0.0f, Utils::EvaluateLerpCurve(std::vector<float>{1}, std::vector<float>{7}, 1));
    EXPECT_FLOAT_EQ(0.0f, Utils::EvaluateLerpCurve({}, {}, 0));
    // Fewer values than keys: the curve ends at the last value instead of reading past it.
    EXPECT_FLOAT_EQ(5.0f, Utils::EvaluateLerpCurve(keys, std::vector<float>{0, 10}, 0.5f));
    EXPECT_FLOAT_EQ(0.0f, Utils::EvaluateLerpCurve(keys, std::vector<float>{0, 10}, 1.5f));
}

TEST(Utils, OrdinalNumber) {
    struct Case {
        int n;
        const char* expected;
    };
    // The last two digits decide the teens: 1011 ends in 11 and takes "th", while 121 ends in 21
    // and takes "st". Negative numbers take "th" throughout.
    const Case cases[] = {{1, "1st"},     {2, "2nd"},     {3, "3rd"},     {4, "4th"},     {0, "0th"},
                          {10, "10th"},   {11, "11th"},   {12, "12th"},   {13, "13th"},   {19, "19th"},
                          {21, "21st"},   {22, "22nd"},   {23, "23rd"},   {101, "101st"}, {102, "102nd"},
                          {111, "111th"}, {112, "112th"}, {113, "113th"}, {121, "121st"}, {1011, "1011th"},
                          {-1, "-1th"},   {-2, "-2th"},   {-11, "-11th"}};
    for (const Case& c : cases) EXPECT_EQ(c.expected, Utils::OrdinalNumber(c.n)) << c.n;
}

}  // namespace
