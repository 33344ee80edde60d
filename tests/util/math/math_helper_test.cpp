/*
 * Checks the MathHelper functions against hand-worked values, from interpolation, vector limits
 * and angles to nearest-item searches and colour conversion. Many tests run a table of cases
 * through one function and use SCOPED_TRACE to tell which row failed. Pure functions use plain
 * TEST, while those that need transforms, the frame time or the world's random generator run on a
 * world fixture. Edge rows such as equal keys, ties, empty lists and exact limits fix behaviour
 * that callers can depend on.
 */
#include "util/math/math_helper.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <vector>

#include "platform/core/mathf.h"
#include "support/world_fixture.h"

namespace {

using engine::Color;
using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;
namespace MH = ZBGameplay::MathHelper;

// Compares per component with an absolute tolerance, so a failure names the axis that is off. The
// reported line is the one in here, not the caller's.
void ExpectNear(Vector3 expected, Vector3 actual, float tol = 1e-5f) {
    EXPECT_NEAR(expected.x, actual.x, tol);
    EXPECT_NEAR(expected.y, actual.y, tol);
    EXPECT_NEAR(expected.z, actual.z, tol);
}

TEST(MathHelper, KeyInterpolateClampsToTheKeyRange) {
    struct Case {
        float key, minKey, maxKey, minValue, maxValue, expected;
    };
    // The key's fraction of its range is clamped to 0..1 and then applied to the values. For key
    // 3.5 in 2..8 that is 1.5 / 6 = 0.25, giving 12.5 between 10 and 20. With falling keys, 7 in
    // 8..2 is -1 / -6 = 1/6. When both keys are equal, a key at or above them gives maxValue and
    // one below gives minValue.
    const Case cases[] = {
        {5, 2, 8, 0, 1, 0.5f},
        {2, 2, 8, 0, 1, 0.0f},
        {-100, 2, 8, 0, 1, 0.0f},
        {8, 2, 8, 0, 1, 1.0f},
        {1000, 2, 8, 0, 1, 1.0f},
        {3.5f, 2, 8, 10, 20, 12.5f},
        {5, 2, 8, 1, 0, 0.5f},
        {6.5f, 2, 8, 100, 0, 25.0f},
        {5, 8, 2, 0, 1, 0.5f},
        {7, 8, 2, 0, 1, 1.0f / 6.0f},  // falling keys
        // Equal keys: a step at the key instead of a division by zero.
        {4, 4, 4, 1, 9, 9.0f},
        {3.9f, 4, 4, 1, 9, 1.0f},
        {5, 4, 4, 1, 9, 9.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "key " << c.key << " in [" << c.minKey << ", " << c.maxKey << "]");
        float r = MH::KeyInterpolate(c.key, c.minKey, c.maxKey, c.minValue, c.maxValue);
        // A NaN would fail the next check as well; this one makes the cause plain.
        EXPECT_FALSE(std::isnan(r));
        EXPECT_NEAR(c.expected, r, 1e-5f);
    }
}

TEST(MathHelper, LimitMagnitudeShortensOnlyLongerVectors) {
    struct Case {
        Vector3 v;
        float max;
        Vector3 expected;
    };
    // {3, 4, 0} has length 5, so a limit of 2.5 halves it. The zero vector with limit 0 must come
    // back as zero and not as the NaN of 0 / 0.
    const Case cases[] = {
        {{3, 4, 0}, 2.5f, {1.5f, 2, 0}}, {{3, 4, 0}, 5.0f, {3, 4, 0}},  // exactly the limit: unchanged
        {{3, 4, 0}, 6.0f, {3, 4, 0}},    {{0, 0, -10}, 1.0f, {0, 0, -1}},
        {{0, 0, 0}, 0.0f, {0, 0, 0}},    {{1e-4f, 0, 0}, 1e-5f, {1e-5f, 0, 0}},  // tiny limits still keep the direction
    };
    for (const Case& c : cases) {
        // The tighter tolerance matters for the last row: with the default 1e-5, a result of zero
        // would pass as 1e-5.
        ExpectNear(c.expected, MH::LimitMagnitude(c.v, c.max), 1e-6f);
    }
    Vector2 v2 = MH::LimitMagnitude(Vector2{3, 4}, 2.5f);
    EXPECT_NEAR(1.5f, v2.x, 1e-6f);
    EXPECT_NEAR(2.0f, v2.y, 1e-6f);
}

TEST(MathHelper, AbsIsComponentWise) {
    EXPECT_EQ((Vector2{1, 2}), MH::Abs(Vector2{-1, 2}));
    EXPECT_EQ((Vector3{1, 2, 3}), MH::Abs(Vector3{-1, 2, -3}));
    EXPECT_EQ((engine::Vector4{1, 2, 3, 4}), MH::Abs(engine::Vector4{-1, -2, 3, -4}));
}

TEST(MathHelper, MapAndRemap) {
    EXPECT_FLOAT_EQ(15.0f, MH::MapFloatUnclamped(5, 0, 10, 10, 20));
    EXPECT_FLOAT_EQ(30.0f, MH::MapFloatUnclamped(20, 0, 10, 10, 20));
    EXPECT_FLOAT_EQ(5.0f, MH::MapFloatUnclamped(-5, 0, 10, 10, 20));
    EXPECT_FLOAT_EQ(15.0f, MH::Remap(5, 0, 10, 10, 20));
    // The -0 is an integer zero, so the output falls from 10 to 0. The input 20 is twice the input
    // range, giving 10 + 2 * (0 - 10) = -10, which shows that Remap runs past the ends.
    EXPECT_FLOAT_EQ(-10.0f, MH::Remap(20, 0, 10, 10, -0));

    struct Case {
        float value, inMin, inMax, outMin, outMax, expected;
    };
    // For the falling range, 2.5 of 10 is a quarter of the way from 1 to 0, hence 0.75. An input
    // of -5 would reach 1.5 and is held at 1.
    const Case clamped[] = {
        {5, 0, 10, 10, 20, 15},
        {-5, 0, 10, 10, 20, 10},
        {25, 0, 10, 10, 20, 20},
        // A falling output range clamps to its own ends and keeps values inside it.
        {2.5f, 0, 10, 1, 0, 0.75f},
        {-5, 0, 10, 1, 0, 1},
        {15, 0, 10, 1, 0, 0},
    };
    for (const Case& c : clamped) {
        SCOPED_TRACE(testing::Message() << c.value << " -> [" << c.outMin << ", " << c.outMax << "]");
        EXPECT_FLOAT_EQ(c.expected, MH::MapFloatClamped(c.value, c.inMin, c.inMax, c.outMin, c.outMax));
    }
}

TEST(MathHelper, LongPowerWrapsLikeRepeatedMultiplication) {
    struct Case {
        int64_t a;
        int n;
    };
    // 10^18 still fits a signed 64-bit value and 10^19 does not, so the table covers both sides of
    // the overflow.
    const Case cases[] = {{2, 0},  {2, 10},  {-3, 3}, {10, 18}, {10, 19}, {10, 25},
                          {3, 41}, {-7, 64}, {2, 64}, {0, 0},   {0, 5}};
    for (const Case& c : cases) {
        // Unsigned arithmetic wraps modulo 2^64 by definition, while signed overflow is undefined;
        // the reference is therefore multiplied unsigned and converted back at the end.
        uint64_t naive = 1;
        for (int i = 0; i < c.n; ++i) naive *= static_cast<uint64_t>(c.a);
        SCOPED_TRACE(testing::Message() << c.a << "^" << c.n);
        EXPECT_EQ(static_cast<int64_t>(naive), MH::LongPower(c.a, c.n));
    }
    // Literal results, independent of the loop above. 2^64 wraps to 0, and an exponent of zero or
    // below multiplies nothing and leaves 1, even for base 0.
    EXPECT_EQ(1024, MH::LongPower(2, 10));
    EXPECT_EQ(-27, MH::LongPower(-3, 3));
    EXPECT_EQ(1, MH::LongPower(0, 0));
    EXPECT_EQ(0, MH::LongPower(2, 64));
    EXPECT_EQ(1, MH::LongPower(5, -2));
}

TEST(MathHelper, AngleBetweenIsSignedByTheVerticalDirection) {
    struct Case {
        Vector2 a, b;
        float expected;
    };
    // The angle is that of b - a from the +x axis, in degrees. From {1, 1} to {0, 2} the offset is
    // {-1, 1}, hence 135. Straight left counts as 180, not -180.
    const Case cases[] = {
        {{0, 0}, {1, 0}, 0},    {{0, 0}, {0, 1}, 90},   {{0, 0}, {0, -1}, -90}, {{1, 1}, {0, 2}, 135},
        {{1, 1}, {0, 0}, -135}, {{0, 0}, {-1, 0}, 180}, {{2, 3}, {2, 3}, 0},  // coincident points
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(c.expected, MH::AngleBetween(c.a, c.b), 1e-3f);
    }
}

TEST(MathHelper, AngleBetween3DTakesSizeFromXYAndSignFromZ) {
    struct Case {
        Vector3 a, b;
        float expected;
    };
    // The size is the unsigned angle between the x-y offset and +x, and it turns negative only
    // when b has the smaller z. From {1, 2, 3} to {1, 3, 2} the offset is {0, 1, -1}: 90 degrees
    // with a negative z, so -90. Equal z counts as positive.
    const Case cases[] = {
        {{0, 0, 0}, {1, 0, 0}, 0},    {{0, 0, 0}, {0, 1, 0}, 90},  {{0, 0, 0}, {0, 1, -1}, -90},
        {{0, 0, 0}, {-1, 0, 1}, 180}, {{0, 0, 0}, {0, -1, 0}, 90},  // unsigned in x-y
        {{1, 2, 3}, {1, 3, 2}, -90},  {{0, 0, 0}, {1, 1, 5}, 45},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(c.expected, MH::AngleBetween3D(c.a, c.b), 1e-3f);
    }
}

TEST(MathHelper, DirectionToIsAUnitVectorOrZero) {
    ExpectNear({0.6f, 0.8f, 0}, MH::DirectionTo({1, 1, 1}, {4, 5, 1}));
    // An offset of a millionth still has a direction; a cutoff that treats short vectors as zero
    // would fail here. Only coincident points give zero.
    ExpectNear({0, 0, -1}, MH::DirectionTo({0, 0, 0}, {0, 0, -1e-6f}));
    Vector3 same = MH::DirectionTo({2, 2, 2}, {2, 2, 2});
    EXPECT_EQ(Vector3::zero(), same);
}

TEST(MathHelper, PerpendicularAndPlanarRotations) {
    // True turns the x-y part clockwise, {x, y} to {y, -x}, and false the other way. The length
    // stays and z becomes 0.
    EXPECT_EQ((Vector3{2, -1, 0}), MH::PerpendicularVector2D({1, 2, 7}, true));
    EXPECT_EQ((Vector3{-2, 1, 0}), MH::PerpendicularVector2D({1, 2, 7}, false));
    ExpectNear({0, 1, 0}, MH::RotateDirectionByAngle({1, 0, 0}, 90));
    ExpectNear({-1, 0, 5}, MH::RotateDirectionByAngle({0, 1, 5}, 90));  // z is kept
    ExpectNear({0.70710678f, -0.70710678f, 0}, MH::RotateDirectionByAngle({1, 0, 0}, -45));
    // The same turn as the engine's rotation about +z.
    ExpectNear(Quaternion::AngleAxis(30, Vector3::forward()) * Vector3{3, 4, 0},
               MH::RotateDirectionByAngle({3, 4, 0}, 30));
}

TEST(MathHelper, LookAt2DPointsTheUpAxisAwayFromTheTarget) {
    struct Case {
        Vector3 from, target;
    };
    // In the last row from - target is {3, 4, 0}, so the up axis must become {0.6, 0.8, 0}.
    const Case cases[] = {{{0, 0, 0}, {0, 1, 0}}, {{0, 0, 0}, {1, 0, 0}}, {{2, 2, 0}, {-1, -2, 0}}};
    for (const Case& c : cases) {
        Quaternion q = MH::LookAt2D(c.from, c.target);
        ExpectNear((c.from - c.target).normalized(), q * Vector3::up());
        // In the first row a half turn about x would also send up to {0, -1, 0}, but it would flip
        // forward too, which this check rules out.
        ExpectNear({0, 0, 1}, q * Vector3::forward());  // a pure z rotation
    }
}

TEST(MathHelper, AnglesOnCirclesAreRadians) {
    // Unlike AngleBetween, these return radians. The 3D form measures in the x-z plane and ignores
    // height, so the y values 9 and -4 in the next check have no effect.
    EXPECT_NEAR(engine::Mathf::PI / 2, MH::AngleOnCircle({1, 1}, {1, 3}), 1e-6f);
    EXPECT_NEAR(-engine::Mathf::PI / 2, MH::AngleOnCircle3D({1, 9, 1}, {1, -4, 0}), 1e-6f);
    EXPECT_NEAR(engine::Mathf::PI, MH::AngleOnCircle3D({0, 0, 0}, {-2, 0, 0}), 1e-6f);
}

TEST(MathHelper, PointsOnCircles) {
    const float a = 0.5f;
    // Both forms use a unit circle around the centre. The first lies in x-y and the 3D one in x-z,
    // and the coordinate outside the plane comes out as 0 instead of the centre's value.
    ExpectNear({1 + std::cos(a), 2 + std::sin(a), 0}, MH::PointOnCircle({1, 2, 3}, a));
    ExpectNear({1 + std::cos(a), 0, 3 + std::sin(a)}, MH::PointOnCircle3D({1, 2, 3}, a));
    ExpectNear({1 + std::cos(0.75f), 0, 3 + std::sin(0.75f)}, MH::MoveInCircleByAngle3D({1, 2, 3}, 0.5f, 0.25f));
    // The x-z direction is turned by a quarter and returned with length 1: {5, 9, 0} loses its y
    // and goes from +x to +z, and {0, 0, 2} goes from +z to -x.
    ExpectNear({0, 0, 1}, MH::RotateByAngle({5, 9, 0}, engine::Mathf::PI / 2));
    ExpectNear({-1, 0, 0}, MH::RotateByAngle({0, 0, 2}, engine::Mathf::PI / 2));
}

TEST(MathHelper, MoveInCircleStepsOneFrameEitherWay) {
    const Vector3 centre{1, 2, 0};
    const float radius = 2, angle = 0.5f, omega = 3, dt = 0.1f;
    // One frame turns by omega * dt = 0.3 radians, so the angle 0.5 becomes 0.8 with the flag
    // false and 0.2 with it true.
    ExpectNear({1 + std::cos(0.8f) * radius, 2 + std::sin(0.8f) * radius, 0},
               MH::MoveInCircle(centre, radius, angle, omega, false, dt));
    ExpectNear({1 + std::cos(0.2f) * radius, 2 + std::sin(0.2f) * radius, 0},
               MH::MoveInCircle(centre, radius, angle, omega, true, dt));
}

class MathHelperWorld : public testing_support::WorldFixture {};

TEST_F(MathHelperWorld, MoveInCircleUsesTheFrameTime) {
    // The step sets the frame time to 0.05, which the overload without a dt argument must pick up
    // to match the explicit call exactly.
    Step(1, 0.05f);
    EXPECT_EQ(MH::MoveInCircle({0, 0, 0}, 3, 1, 2, true, 0.05f), MH::MoveInCircle({0, 0, 0}, 3, 1, 2, true));
}

TEST_F(MathHelperWorld, GetClosestTransformHonoursTheLimitAndOrder) {
    auto* a = Make("a");
    auto* b = Make("b");
    auto* c = Make("c");
    a->transform().SetPosition({3, 0, 0});
    b->transform().SetPosition({0, 0, -3});  // as near as a
    c->transform().SetPosition({5, 0, 0});
    // The null entry has to be skipped, and the farther c comes before a so that a later, nearer
    // entry must replace the best one found so far.
    std::vector<engine::Transform*> list{nullptr, &c->transform(), &a->transform(), &b->transform()};
    EXPECT_EQ(&a->transform(), MH::GetClosest({0, 0, 0}, list, 10.0f));  // earlier wins the tie
    EXPECT_EQ(nullptr, MH::GetClosest({0, 0, 0}, list, 3.0f));           // strictly nearer only
    EXPECT_EQ(&a->transform(), MH::GetClosest({0, 0, 0}, list, 3.0001f));
    EXPECT_EQ(&c->transform(), MH::GetClosest({6, 0, 0}, list, 10.0f));
    EXPECT_EQ(nullptr, MH::GetClosest({0, 0, 0}, std::span<engine::Transform* const>{}, 10.0f));
}

TEST(MathHelper, GetClosestPoint) {
    const std::vector<Vector3> points{{5, 0, 0}, {0, 2, 0}, {0, -2, 0}, {1, 1, 1}};
    // Only the first three points are passed here, where {0, 2, 0} and {0, -2, 0} tie at distance
    // 2 and the earlier wins. The full list adds {1, 1, 1} at about 1.73, which beats both.
    EXPECT_EQ((Vector3{0, 2, 0}), MH::GetClosest({0, 0, 0}, std::vector<Vector3>(points.begin(), points.begin() + 3)));
    EXPECT_EQ((Vector3{1, 1, 1}), MH::GetClosest({0, 0, 0}, points));
    EXPECT_EQ((Vector3{5, 0, 0}), MH::GetClosest({9, 0, 0}, points));
    const float inf = std::numeric_limits<float>::infinity();
    // There is no null for a point, so an empty list is reported as minus infinity on each axis.
    EXPECT_EQ((Vector3{-inf, -inf, -inf}), MH::GetClosest({0, 0, 0}, std::span<const Vector3>{}));
}

TEST(MathHelper, NormalizeAngleIsInZeroTo360) {
    struct Case {
        float in, expected;
    };
    // Adding 360 to -1e-8 rounds to exactly 360 in float, which lies outside the half-open range,
    // so that input has to end at 0. For -725, two turns leave -5, which becomes 355.
    const Case cases[] = {{-30, 330}, {0, 0},      {360, 0},         {720.5f, 0.5f},
                          {-360, 0},  {-725, 355}, {359.5f, 359.5f}, {-1e-8f, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        float r = MH::NormalizeAngle(c.in);
        EXPECT_NEAR(c.expected, r, 1e-4f);
        EXPECT_GE(r, 0.0f);
        EXPECT_LT(r, 360.0f);
    }
}

TEST(MathHelper, ClampAngleWorksOnTheNearestTurn) {
    struct Case {
        float angle, min, max, expected;
    };
    // The limits move by whole turns to where their middle is nearest the angle, and the result
    // stays on that turn. For 380 in -10..10 they become 350..370, giving 370. For 200 in 0..90
    // the middle 45 is nearer than 405, so the result is 90, while 300 is nearer to 405 and ends
    // at 360.
    const Case cases[] = {
        {380, -10, 10, 370},  {200, -10, 10, 350}, {5, -10, 10, 5},     {-15, -10, 10, -10},
        {15, -10, 10, 10},    {355, -10, 10, 355}, {340, -10, 10, 350}, {170, -10, 10, 10},
        {-170, -10, 10, -10}, {45, 0, 90, 45},     {300, 0, 90, 360},   {200, 0, 90, 90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.angle << " in [" << c.min << ", " << c.max << "]");
        EXPECT_NEAR(c.expected, MH::ClampAngle(c.angle, c.min, c.max), 1e-4f);
    }
}

TEST(MathHelper, RoundRotation2DSnapsToTheNearerMultiple) {
    struct Case {
        float z, precision, expected;
    };
    // Halfway angles round up: 112.5 / 45 = 2.5 goes to 3 steps, or 135, where rounding to even
    // would give 90. The z angle is read back from a quaternion, so a halfway input may arrive
    // slightly off and must still round up.
    const Case cases[] = {{45, 90, 90},      {44, 90, 0},  {46, 90, 90}, {100, 45, 90},
                          {112.5f, 45, 135}, {350, 90, 0}, {10, 15, 15}, {90, 90, 90}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "z " << c.z << " by " << c.precision);
        Quaternion r = MH::RoundRotation2D(Quaternion::Euler(0, 0, c.z), c.precision);
        // Comparing rotations instead of angles lets 350 snap to 360 and still match the expected
        // 0.
        EXPECT_LT(Quaternion::Angle(Quaternion::Euler(0, 0, c.expected), r), 1e-2f);
    }
    // Only the z angle survives.
    Quaternion tilted = MH::RoundRotation2D(Quaternion::Euler(30, 20, 80), 90);
    EXPECT_LT(Quaternion::Angle(Quaternion::Euler(0, 0, 90), tilted), 1e-2f);
}

TEST(MathHelper, HexToColorParsesTheFourLengths) {
    struct Case {
        const char* hex;
        Color expected;
    };
    // Three or six digits mean an opaque colour, four or eight carry alpha. Short forms double
    // each digit, so the 8 in "0F08" reads as 88 hex, or 136. "FF00" is therefore yellow with zero
    // alpha. Another length or a character that is not a hex digit gives all zeros, alpha
    // included.
    const Case cases[] = {
        {"FF0000", {1, 0, 0, 1}},
        {"00ff0080", {0, 1, 0, 128 / 255.0f}},
        {"F00", {1, 0, 0, 1}},
        {"0F08", {0, 1, 0, 136 / 255.0f}},
        {"336699", {0.2f, 0.4f, 0.6f, 1}},
        {"", {0, 0, 0, 0}},
        {"#FF0000", {0, 0, 0, 0}},
        {"FF00", {1, 1, 0, 0}},
        {"FF000", {0, 0, 0, 0}},
        {"GG0000", {0, 0, 0, 0}},
        {"red", {0, 0, 0, 0}},
        {"FF0000FF00", {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hex);
        Color r = MH::HexToColor(c.hex);
        EXPECT_NEAR(c.expected.r, r.r, 1e-6f);
        EXPECT_NEAR(c.expected.g, r.g, 1e-6f);
        EXPECT_NEAR(c.expected.b, r.b, 1e-6f);
        EXPECT_NEAR(c.expected.a, r.a, 1e-6f);
    }
}

TEST(MathHelper, ColorToHexIsEightUpperCaseDigits) {
    EXPECT_EQ("FF0000FF", MH::ColorToHex(Color::red()));
    EXPECT_EQ("00000000", MH::ColorToHex(Color::clear()));
    EXPECT_EQ("FFFFFFFF", MH::ColorToHex({2, 1.5f, 7, 1}));  // clamped
    EXPECT_EQ("00000000", MH::ColorToHex({-1, -2, 0, 0}));
    EXPECT_EQ("336699CC", MH::ColorToHex({0.2f, 0.4f, 0.6f, 0.8f}));
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ("00FF0000", MH::ColorToHex({nan, 1, nan, nan}));  // an undefined channel reads as 0
    // Every byte survives the round trip through a colour.
    for (int v = 0; v < 256; ++v) {
        char hex[9];
        // Each channel follows its own formula, so swapped channels would show up.
        std::snprintf(hex, sizeof hex, "%02X%02X%02X%02X", v, 255 - v, v / 2, (v * 7) % 256);
        // A byte divided by 255 and multiplied back can land just below the whole number, so the
        // conversion has to round rather than cut off.
        EXPECT_EQ(hex, MH::ColorToHex(MH::HexToColor(hex)));
    }
}

TEST(MathHelper, AreColoursEqualIsStrict) {
    const Color a{0.5f, 0.5f, 0.5f, 0.5f};
    EXPECT_TRUE(MH::AreColoursEqual(a, {0.55f, 0.45f, 0.5f, 0.5f}, 0.1f));
    // These values are exact in binary, so the difference equals the tolerance without rounding
    // and shows that the comparison is strict. For the same reason a colour does not even equal
    // itself at tolerance 0.
    EXPECT_FALSE(MH::AreColoursEqual(a, {0.5f, 0.5f, 0.5f, 0.75f}, 0.25f));  // a difference of exactly 0.25
    EXPECT_FALSE(MH::AreColoursEqual(a, {0.5f, 0.5f, 0.9f, 0.5f}, 0.1f));
    EXPECT_FALSE(MH::AreColoursEqual(a, a, 0.0f));
}

TEST(MathHelper, MakeRandomColourStaysInItsHsvRanges) {
    engine::Random random(7);
    for (int i = 0; i < 2000; ++i) {
        Color c = MH::MakeRandomColour(random);
        float max = std::fmax(c.r, std::fmax(c.g, c.b));
        float min = std::fmin(c.r, std::fmin(c.g, c.b));
        float saturation = (max - min) / max;
        float hue;
        // Recovers hue as a fraction of a full turn from the largest channel. In the red case
        // green minus blue may be negative, so 1 is added and fmod brings the result back below 1.
        // The divisions rely on value and saturation staying well above zero, which the ranges
        // checked below ensure.
        if (max == c.r)
            hue = std::fmod((c.g - c.b) / (max - min) / 6.0f + 1.0f, 1.0f);
        else if (max == c.g)
            hue = ((c.b - c.r) / (max - min) + 2.0f) / 6.0f;
        else
            hue = ((c.r - c.g) / (max - min) + 4.0f) / 6.0f;
        ASSERT_EQ(1.0f, c.a);
        ASSERT_GE(max, 0.8f - 1e-5f);
        ASSERT_LE(max, 1.0f + 1e-5f);
        ASSERT_GE(saturation, 0.5f - 1e-4f);
        ASSERT_LE(saturation, 0.8f + 1e-4f);
        ASSERT_LE(hue, 0.8f + 1e-4f) << c.r << " " << c.g << " " << c.b;
    }
}

TEST_F(MathHelperWorld, MakeRandomColourRepeatsWithTheWorldSeed) {
    Color first = MH::MakeRandomColour();
    // The old world is torn down before its successor is built; a plain assignment would construct
    // the new one while the old still lives.
    world.reset();
    world = std::make_unique<engine::World>(42);
    EXPECT_EQ(first, MH::MakeRandomColour());
}

}  // namespace
