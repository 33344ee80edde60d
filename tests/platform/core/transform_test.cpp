/*
 * Pins the engine's rotation conventions and the way transforms combine through a hierarchy. The
 * quaternion tests need no world, while the transform tests build small parent chains and compare
 * world positions with values worked out by hand. Positions are compared with a tolerance, because
 * rotations bring in float rounding.
 */
#include "platform/core/transform.h"

#include <gtest/gtest.h>

#include "support/world_fixture.h"

using engine::Quaternion;
using engine::Vector3;

namespace {

void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// Fixes the sign of each axis: a positive yaw turns forward to the right, a positive pitch tips
// forward down, and a positive roll lifts right to up. Other expected values here depend on these
// signs.
TEST(QuaternionTest, YawTurnsForwardTowardRight) {
    ExpectNear(Quaternion::Euler(0, 90, 0) * Vector3::forward(), Vector3::right());
    ExpectNear(Quaternion::Euler(90, 0, 0) * Vector3::forward(), Vector3::down());
    ExpectNear(Quaternion::Euler(0, 0, 90) * Vector3::right(), Vector3::up());
}

TEST(QuaternionTest, EulerRoundTrip) {
    struct Case {
        Vector3 euler;
    } cases[] = {{{10, 20, 30}}, {{0, 270, 0}}, {{350, 45, 5}}, {{80, 190, 300}}, {{0, 0, 0}}};
    // The first check compares rotations, the second the angles themselves. The second is
    // stricter, because different angles can describe one rotation: (100, 0, 0) equals (80, 180,
    // 180). A new case must therefore be written in the form that eulerAngles returns.
    for (const auto& c : cases) {
        Quaternion q = Quaternion::Euler(c.euler);
        Quaternion back = Quaternion::Euler(q.eulerAngles());
        EXPECT_LT(Quaternion::Angle(q, back), 0.05f) << c.euler.x << "," << c.euler.y << "," << c.euler.z;
        ExpectNear(q.eulerAngles(), c.euler, 0.01f);
    }
}

TEST(QuaternionTest, LookRotationFacesDirection) {
    // (0, 1, 0) is the special case: it is parallel to the up axis, so a cross product of the two
    // is zero and gives no sideways direction. Several entries are not unit length, hence the
    // normalized expectation.
    Vector3 dirs[] = {{1, 0, 0}, {0, 0, -1}, {1, 1, 1}, {0, 1, 0}, {-3, 0, 2}};
    for (Vector3 d : dirs) ExpectNear(Quaternion::LookRotation(d) * Vector3::forward(), d.normalized());
}

TEST(QuaternionTest, SlerpHalfwayAndShortArc) {
    Quaternion a = Quaternion::Euler(0, 0, 0), b = Quaternion::Euler(0, 90, 0);
    EXPECT_NEAR(Quaternion::Slerp(a, b, 0.5f).eulerAngles().y, 45.0f, 1e-3f);
    // 350 -> 10 goes through 0, not through 180.
    Quaternion c = Quaternion::Euler(0, 350, 0), d = Quaternion::Euler(0, 10, 0);
    EXPECT_NEAR(Quaternion::Lerp(c, d, 0.5f).eulerAngles().y, 0.0f, 1e-2f);
}

class TransformTest : public testing_support::WorldFixture {
protected:
    struct Chain {
        engine::GameObject* root;
        engine::GameObject* mid;
        engine::GameObject* leaf;
    };
    // root > mid > leaf, all at the origin.
    Chain MakeChain() {
        Chain c{Make("root"), Make("mid"), Make("leaf")};
        c.mid->transform().SetParent(&c.root->transform(), false);
        c.leaf->transform().SetParent(&c.mid->transform(), false);
        return c;
    }
};

TEST_F(TransformTest, WorldPoseComposesThroughParents) {
    auto* parent = Make("parent");
    auto* child = Make("child");
    parent->transform().SetLocalPosition({10, 0, 0});
    parent->transform().SetLocalRotation(Quaternion::Euler(0, 90, 0));
    parent->transform().SetLocalScale({2, 2, 2});
    child->transform().SetParent(&parent->transform(), false);
    // The child's (0, 0, 1) is scaled to (0, 0, 2), turned by the yaw to (2, 0, 0) and moved by 10
    // to (12, 0, 0). InverseTransformPoint undoes these steps in reverse order.
    child->transform().SetLocalPosition({0, 0, 1});
    ExpectNear(child->transform().position(), {12, 0, 0});
    ExpectNear(child->transform().forward(), Vector3::right());
    ExpectNear(parent->transform().InverseTransformPoint({12, 0, 0}), {0, 0, 1});
}

TEST_F(TransformTest, ReparentKeepsWorldPose) {
    auto* parent = Make("parent");
    auto* child = Make("child");
    parent->transform().SetPosition({5, 1, 0});
    parent->transform().SetRotation(Quaternion::Euler(0, 45, 0));
    child->transform().SetPosition({1, 2, 3});
    // With true, the world position stays and the local pose is recomputed against the moved and
    // turned parent. Detaching does the reverse, so the child must end where it began.
    child->transform().SetParent(&parent->transform(), true);
    ExpectNear(child->transform().position(), {1, 2, 3});
    child->transform().SetParent(nullptr, true);
    ExpectNear(child->transform().position(), {1, 2, 3});
    EXPECT_EQ(child->transform().parent(), nullptr);
}

// World poses are cached: every kind of change to an ancestor reaches the cached pose
// of every descendant, however deep, after the descendant was read.
TEST_F(TransformTest, EveryChangeToAnAncestorMovesTheCachedPosesBelowIt) {
    auto [root, mid, leaf] = MakeChain();
    mid->transform().SetLocalPosition({0, 0, 1});
    leaf->transform().SetLocalPosition({0, 0, 1});
    engine::Transform& r = root->transform();
    engine::Transform& l = leaf->transform();
    ExpectNear(l.position(), {0, 0, 2});  // cached from here on

    // One change to an ancestor and the world position the leaf must then have. Changes add up
    // from step to step, so inserting or reordering entries alters every later expectation.
    struct Step {
        const char* change;
        void (*apply)(engine::Transform& root, engine::Transform& mid);
        Vector3 leafPosition;
    };
    // The leaf starts two units ahead of the root. With the root at x = 6, the turn swings that
    // offset to (2, 0, 0), giving 8, and the scale doubles it, giving 10. Turning mid puts the
    // leaf at (1, 0, 1) within the root, which scales to (2, 0, 2), turns to (2, 0, -2) and lands
    // at (8, 0, -2). Detaching mid with false keeps its local pose, leaving (1, 0, 1).
    const Step steps[] = {
        {"root moved",
         [](engine::Transform& t, engine::Transform&) {
             t.SetPosition({5, 0, 0});
         },
         {5, 0, 2}},
        {"root local moved",
         [](engine::Transform& t, engine::Transform&) {
             t.SetLocalPosition({6, 0, 0});
         },
         {6, 0, 2}},
        {"root turned",
         [](engine::Transform& t, engine::Transform&) { t.SetRotation(Quaternion::Euler(0, 90, 0)); },
         {8, 0, 0}},
        {"root scaled",
         [](engine::Transform& t, engine::Transform&) {
             t.SetLocalScale({2, 2, 2});
         },
         {10, 0, 0}},
        {"mid turned",
         [](engine::Transform&, engine::Transform& m) {
             m.SetLocalEulerAngles({0, 90, 0});
         },
         {8, 0, -2}},
        {"mid taken out", [](engine::Transform&, engine::Transform& m) { m.SetParent(nullptr, false); }, {1, 0, 1}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.change);
        step.apply(r, mid->transform());
        ExpectNear(l.position(), step.leafPosition);
        // The leaf's own origin must map to its position, so this holds point transforms to the
        // same fresh pose.
        ExpectNear(l.TransformPoint({0, 0, 0}), step.leafPosition);
    }
}

// Under a non-uniformly scaled ancestor a turned child is sheared; points still land
// where the chain of local maps puts them.
TEST_F(TransformTest, PointsUnderANonUniformScaleAndATurnedParentFollowTheChain) {
    auto [root, mid, leaf] = MakeChain();
    root->transform().SetLocalScale({2, 1, 1});
    mid->transform().SetLocalRotation(Quaternion::Euler(0, 90, 0));
    leaf->transform().SetLocalPosition({0, 0, 1});
    // (0, 0, 1) in mid turns to (1, 0, 0) in root, which the root stretches to (2, 0, 0).
    ExpectNear(leaf->transform().position(), {2, 0, 0});
    ExpectNear(mid->transform().TransformPoint({0, 0, 3}), {6, 0, 0});
    // The stretch has to be undone before the turn: (6, 0, 0) shrinks to (3, 0, 0) and turns back
    // to (0, 0, 3). In the other order the point would become (0, 0, 6), which the x scale no
    // longer touches.
    ExpectNear(mid->transform().InverseTransformPoint({6, 0, 0}), {0, 0, 3});
}

TEST_F(TransformTest, CannotParentToOwnDescendant) {
    auto* a = Make("a");
    auto* b = Make("b");
    b->transform().SetParent(&a->transform());
    // Accepting this would make each object the other's ancestor, and a walk up the parents would
    // never end. The call is ignored and the existing link stays.
    a->transform().SetParent(&b->transform());
    EXPECT_EQ(a->transform().parent(), nullptr);
    EXPECT_EQ(b->transform().parent(), &a->transform());
}

TEST_F(TransformTest, FindByPathAndSiblingOrder) {
    auto* root = Make("root");
    auto* a = Make("a");
    auto* b = Make("b");
    auto* leaf = Make("leaf");
    a->transform().SetParent(&root->transform());
    b->transform().SetParent(&root->transform());
    leaf->transform().SetParent(&b->transform());
    // Find takes a path below the transform it is called on, without that transform's own name,
    // whereas Path() includes the root's name.
    EXPECT_EQ(root->transform().Find("b/leaf"), &leaf->transform());
    EXPECT_EQ(root->transform().Find("a/leaf"), nullptr);
    b->transform().SetAsFirstSibling();
    EXPECT_EQ(root->transform().GetChild(0), &b->transform());
    EXPECT_EQ(a->transform().GetSiblingIndex(), 1);
    EXPECT_EQ(leaf->Path(), "root/b/leaf");
}

}  // namespace
