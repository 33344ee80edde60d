/*
 * Tests the component lookup that climbs the parent chain and the samplers that pick random points
 * in spheres and bounds. Samplers are called either with an explicit engine::Random or without
 * one, in which case the points follow the seed of the current world. Statistical checks draw
 * thousands of points and look at extremes, mean and density. Overloads are compared by giving two
 * generators the same seed and requiring equal points, so both must draw in the same order.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/physics/bounds.h"
#include "platform/physics/collider.h"
#include "support/world_fixture.h"
#include "util/math/collider_extensions.h"
#include "util/math/oscillate.h"
#include "util/math/rotate.h"
#include "util/math/scene_object_extensions.h"

namespace {

using engine::Vector3;
using ZBGameplay::GetComponentInSelfOrFirstParent;
using ZBGameplay::Oscillate;
using ZBGameplay::Rotate;

class ExtensionsTest : public testing_support::WorldFixture {};

// Rotate sits on the two upper objects and Oscillate only on the leaf, so a search for Rotate from
// the leaf has to climb past a level without a match and stop at the first one it meets.
TEST_F(ExtensionsTest, GetComponentInSelfOrFirstParentWalksUpFromItself) {
    auto* root = Make("Root");
    auto* middle = Make("Middle");
    auto* leaf = Make("Leaf");
    middle->transform().SetParent(&root->transform());
    leaf->transform().SetParent(&middle->transform());
    Rotate* atRoot = root->AddComponent<Rotate>();
    Rotate* atMiddle = middle->AddComponent<Rotate>();
    Oscillate* atLeaf = leaf->AddComponent<Oscillate>();

    EXPECT_EQ(atLeaf, GetComponentInSelfOrFirstParent<Oscillate>(*leaf));  // its own
    EXPECT_EQ(atMiddle, GetComponentInSelfOrFirstParent<Rotate>(leaf));    // the nearest parent's
    EXPECT_EQ(atRoot, GetComponentInSelfOrFirstParent<Rotate>(root));
    EXPECT_EQ(nullptr, GetComponentInSelfOrFirstParent<Oscillate>(middle));  // never looks down
    // The cast gives the null a GameObject type; the pointer form has to answer null with null
    // instead of dereferencing it.
    EXPECT_EQ(nullptr, GetComponentInSelfOrFirstParent<Rotate>(static_cast<engine::GameObject*>(nullptr)));

    // Inactive objects on the way up still count.
    middle->SetActive(false);
    EXPECT_EQ(atMiddle, GetComponentInSelfOrFirstParent<Rotate>(leaf));
    // A destroyed component is gone once the frame ends.
    world->Destroy(atMiddle);
    Step(1);
    EXPECT_EQ(atRoot, GetComponentInSelfOrFirstParent<Rotate>(leaf));
}

TEST_F(ExtensionsTest, RandomPointInSphereFillsTheScaledBallAroundTheObject) {
    auto* parent = Make("Parent");
    parent->transform().SetLocalScale({10, 10, 10});  // only the object's own x scale counts
    auto* go = Make("Ball");
    go->transform().SetParent(&parent->transform(), false);
    go->transform().SetLocalScale({2, 5, 7});
    go->transform().SetPosition({4, -2, 1});
    const Vector3 centre = go->transform().position();
    // Radius 1.5 times the object's x scale 2 gives 3. The y and z scales 5 and 7 and the parent's
    // 10 would each give a larger ball if they leaked in.
    const float reach = 1.5f * 2.0f;
    engine::Random random(3);
    float farthest = 0.0f;
    Vector3 mean;
    const int n = 4000;
    int inner = 0;
    for (int i = 0; i < n; ++i) {
        Vector3 p = ZBGameplay::RandomPointInSphere(go->transform(), 1.5f, random);
        float d = Vector3::Distance(p, centre);
        ASSERT_LE(d, reach + 1e-4f);
        farthest = std::fmax(farthest, d);
        // Volume grows with the cube of the radius, so half the reach holds 1/8 of the ball: about
        // 500 of 4000 points, with 100 either way allowed below. Sampling the distance evenly
        // would put about 2000 here.
        inner += d < reach * 0.5f ? 1 : 0;
        mean += (p - centre) / static_cast<float>(n);
    }
    EXPECT_GT(farthest, reach * 0.95f);
    EXPECT_LT(mean.magnitude(), 0.15f);
    // Uniform in volume: an eighth of the points lie within half the radius.
    EXPECT_NEAR(n / 8, inner, n / 40);
}

TEST_F(ExtensionsTest, RandomPointInBoundsStaysInsideEachAxis) {
    const Vector3 min{-1, 2, 10}, max{1, 2.5f, 30};
    // Starting low at max and high at min lets the first point replace both.
    Vector3 low = max, high = min;
    for (int i = 0; i < 2000; ++i) {
        Vector3 p = ZBGameplay::RandomPointInBounds(min, max);
        for (int axis = 0; axis < 3; ++axis) {
            ASSERT_GE(p[axis], min[axis]);
            ASSERT_LE(p[axis], max[axis]);
            low[axis] = std::fmin(low[axis], p[axis]);
            high[axis] = std::fmax(high[axis], p[axis]);
        }
    }
    for (int axis = 0; axis < 3; ++axis) {
        float span = max[axis] - min[axis];
        // With even draws, the chance that 2000 points all miss the outer hundredth of an axis is
        // about 2 in a billion.
        EXPECT_LT(low[axis] - min[axis], span * 0.01f);
        EXPECT_LT(max[axis] - high[axis], span * 0.01f);
    }
    EXPECT_EQ((Vector3{5, 5, 5}), ZBGameplay::RandomPointInBounds({5, 5, 5}, {5, 5, 5}));
}

// Both draws share the world's generator, so the second round must repeat them in the same order,
// and the seed 42 has to match the fixture's.
TEST_F(ExtensionsTest, RandomPointsRepeatWithTheWorldSeed) {
    Vector3 a = ZBGameplay::RandomPointInBounds({0, 0, 0}, {1, 1, 1});
    auto* go = Make();
    Vector3 b = ZBGameplay::RandomPointInSphere(go->transform(), 1.0f);
    world.reset();
    world = std::make_unique<engine::World>(42);
    auto* again = Make();
    EXPECT_EQ(a, ZBGameplay::RandomPointInBounds({0, 0, 0}, {1, 1, 1}));
    EXPECT_EQ(b, ZBGameplay::RandomPointInSphere(again->transform(), 1.0f));
}

TEST_F(ExtensionsTest, ASphereColliderGivesPointsInItsScaledBallAroundItsObject) {
    engine::Log::SetEcho(false);  // a collider in a world without physics says so once
    auto* go = Make("Ball");
    go->transform().SetLocalScale({2, 5, 7});
    go->transform().SetPosition({4, -2, 1});
    auto* sphere = go->AddComponent<engine::SphereCollider>();
    sphere->SetRadius(1.5f);
    sphere->SetCenter({100, 0, 0});  // not part of the volume these points come from
    engine::Log::SetEcho(true);
    // Equal seeds keep the two generators in step, so the points can be compared exactly.
    engine::Random fromCollider(7), fromPieces(7);
    for (int i = 0; i < 200; ++i) {
        const Vector3 p = ZBGameplay::RandomPointInSphere(*sphere, fromCollider);
        ASSERT_EQ(p, ZBGameplay::RandomPointInSphere(go->transform(), 1.5f, fromPieces));
        ASSERT_LE(Vector3::Distance(p, {4, -2, 1}), 3.0f + 1e-4f);
    }
}

TEST_F(ExtensionsTest, BoundsGivePointsBetweenTheirCorners) {
    const engine::Bounds box{{0, 1, -5}, {1, 0.25f, 10}};
    engine::Random fromBounds(9), fromCorners(9);
    for (int i = 0; i < 200; ++i) {
        const Vector3 p = ZBGameplay::RandomPointInBounds(box, fromBounds);
        ASSERT_TRUE(box.Contains(p)) << p.x << ", " << p.y << ", " << p.z;
        ASSERT_EQ(p, ZBGameplay::RandomPointInBounds(box.min(), box.max(), fromCorners));
    }
    // The second argument is not a corner: left empty it leaves just the centre, whereas a corner
    // at zero would open a box down to the origin.
    EXPECT_EQ(ZBGameplay::RandomPointInBounds(engine::Bounds{{3, 3, 3}, {}}), (Vector3{3, 3, 3}));
}

}  // namespace
