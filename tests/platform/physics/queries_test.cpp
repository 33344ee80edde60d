/*
 * Checks the scene queries (ray, line and sphere casts, overlaps, penetration, bounds and closest
 * point) against a fixed row of unit boxes on the x axis. SetUp builds that row anew for each
 * test, and the expected distances follow from box centres and half sizes. No test steps the
 * simulation, so each answer also depends on queries seeing colliders and transforms as they were
 * just set. Layer masks and trigger handling are varied over the same row, so a changed position
 * or layer there affects many expectations at once.
 */
#include "physics_fixture.h"

using namespace engine;

namespace {

class QueriesTest : public physics_test::PhysicsFixture {
protected:
    void SetUp() override {
        PhysicsFixture::SetUp();
        // Along +x from the origin: a trigger at 2, a wall on layer 8 at 4, a wall on
        // layer 0 at 6, a dynamic box at 8.
        trigger = Box("Trigger", {2, 0, 0}, {1, 1, 1}, false, true);
        wall8 = Box("Wall8", {4, 0, 0});
        wall8->SetLayer(8);
        wall0 = Box("Wall0", {6, 0, 0});
        crate = Box("Crate", {8, 0, 0}, {1, 1, 1}, true);
        // Without gravity the crate would stay on the x axis even if a test stepped the world.
        crate->GetComponent<Rigidbody>()->SetUseGravity(false);
    }
    GameObject *trigger = nullptr, *wall8 = nullptr, *wall0 = nullptr, *crate = nullptr;
};

struct RayCase {
    const char* name;
    int mask;
    QueryTriggerInteraction q;
    const char* expected;  // first object hit, or "" for none
    float distance;
};

class RaycastCases : public QueriesTest, public ::testing::WithParamInterface<RayCase> {};

TEST_P(RaycastCases, FirstHitRespectsMaskAndTriggers) {
    const RayCase& c = GetParam();
    RaycastHit hit;
    bool any = physics->Raycast({0, 0, 0}, {1, 0, 0}, &hit, 100.0f, c.mask, c.q);
    if (c.expected[0] == '\0') {
        EXPECT_FALSE(any);
        return;
    }
    ASSERT_TRUE(any);
    EXPECT_EQ(hit.gameObject()->name(), c.expected);
    EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
    // The ray starts at the origin and runs along +x, so the x of the hit point equals the
    // distance, and the normal of the face it meets points back along -x.
    EXPECT_NEAR(hit.point.x, c.distance, 1e-3f);
    EXPECT_NEAR(hit.normal.x, -1.0f, 1e-3f);
}

// Distances are to the near face of a unit box, its centre minus 0.5: the trigger at 2 gives 1.5,
// the wall at 4 gives 3.5, the wall at 6 gives 5.5. The first case also needs queriesHitTriggers
// to be on by default.
INSTANTIATE_TEST_SUITE_P(
    Cases, RaycastCases,
    ::testing::Values(RayCase{"TriggersHitByDefault", ~0, QueryTriggerInteraction::UseGlobal, "Trigger", 1.5f},
                      RayCase{"TriggersIgnored", ~0, QueryTriggerInteraction::Ignore, "Wall8", 3.5f},
                      RayCase{"MaskSkipsLayer8", ~(1 << 8), QueryTriggerInteraction::Ignore, "Wall0", 5.5f},
                      RayCase{"OnlyLayer8", 1 << 8, QueryTriggerInteraction::Collide, "Wall8", 3.5f},
                      RayCase{"EmptyMask", 0, QueryTriggerInteraction::Collide, "", 0.0f}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

TEST_F(QueriesTest, RaycastStopsAtMaxDistanceAndReportsBodies) {
    // The nearest solid face is at 3.5, just past the limit of 3. A null hit pointer is allowed
    // when only the yes or no matters.
    EXPECT_FALSE(physics->Raycast({0, 0, 0}, {1, 0, 0}, nullptr, 3.0f, ~0, QueryTriggerInteraction::Ignore));
    RaycastHit hit;
    ASSERT_TRUE(physics->Raycast({10, 0, 0}, {-1, 0, 0}, &hit));
    EXPECT_EQ(hit.rigidbody, crate->GetComponent<Rigidbody>());
    // A zero direction gives no hit.
    EXPECT_FALSE(physics->Raycast({0, 0, 0}, Vector3::zero(), &hit));
}

TEST_F(QueriesTest, GlobalSettingDecidesForUseGlobal) {
    physics->queriesHitTriggers = false;
    RaycastHit hit;
    // The interaction argument is left out, so this also shows that the default follows
    // queriesHitTriggers.
    ASSERT_TRUE(physics->Raycast({0, 0, 0}, {1, 0, 0}, &hit));
    EXPECT_EQ(hit.gameObject(), wall8);
}

TEST_F(QueriesTest, RaycastAllIsSortedByDistance) {
    auto hits = physics->RaycastAll({0, 0, 0}, {1, 0, 0}, 100.0f, ~0, QueryTriggerInteraction::Collide);
    ASSERT_EQ(hits.size(), 4u);
    EXPECT_EQ(hits[0].gameObject(), trigger);
    EXPECT_EQ(hits[1].gameObject(), wall8);
    EXPECT_EQ(hits[2].gameObject(), wall0);
    EXPECT_EQ(hits[3].gameObject(), crate);
    EXPECT_EQ(physics->RaycastAll({0, 0, 0}, {1, 0, 0}, 100.0f, ~0, QueryTriggerInteraction::Ignore).size(), 3u);
}

TEST_F(QueriesTest, LinecastSeesOnlyTheSegment) {
    // The segment ends at 1.2, short of the trigger's near face at 1.5.
    EXPECT_FALSE(physics->Linecast({0, 0, 0}, {1.2f, 0, 0}));
    RaycastHit hit;
    EXPECT_TRUE(physics->Linecast({0, 0, 0}, {5, 0, 0}, &hit, ~0, QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.gameObject(), wall8);
}

TEST_F(QueriesTest, SphereCastFindsWhatARayMisses) {
    RaycastHit hit;
    EXPECT_FALSE(physics->Raycast({0, 0.8f, 0}, {1, 0, 0}, &hit, 100.0f, ~0, QueryTriggerInteraction::Ignore));
    // The boxes' tops are at y = 0.5. A ray at 0.8 passes over them, while a sphere of radius 0.5
    // at that height reaches down to 0.3.
    ASSERT_TRUE(physics->SphereCast({0, 0.8f, 0}, 0.5f, {1, 0, 0}, &hit, 100.0f, ~0, QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.gameObject(), wall8);
}

TEST_F(QueriesTest, OverlapsRespectMaskAndTriggersInRegistrationOrder) {
    // The sphere spans x from 1 to 9 and takes in the whole row. The two walls are nearest its
    // centre, so finding the trigger first shows that results are not sorted by distance.
    auto all = physics->OverlapSphere({5, 0, 0}, 4.0f, ~0, QueryTriggerInteraction::Collide);
    ASSERT_EQ(all.size(), 4u);
    EXPECT_EQ(&all[0]->gameObject(), trigger);
    EXPECT_EQ(&all[3]->gameObject(), crate);
    auto solid = physics->OverlapSphere({5, 0, 0}, 4.0f, ~0, QueryTriggerInteraction::Ignore);
    EXPECT_EQ(solid.size(), 3u);
    auto layer8 = physics->OverlapBox({5, 0, 0}, {4, 1, 1}, Quaternion::identity(), 1 << 8);
    ASSERT_EQ(layer8.size(), 1u);
    EXPECT_EQ(&layer8[0]->gameObject(), wall8);
    // The wall's top is at 0.5: a sphere centred at 0.9 reaches down to 0.4 and touches it, one at
    // 1.6 stops at 1.1.
    EXPECT_TRUE(physics->CheckSphere({4, 0.9f, 0}, 0.5f));
    EXPECT_FALSE(physics->CheckSphere({4, 1.6f, 0}, 0.5f));
    EXPECT_FALSE(physics->CheckSphere({4, 0, 0}, 0.5f, ~(1 << 8)));
    // A rotated box reaches a wall its axis-aligned twin would miss.
    EXPECT_FALSE(physics->CheckBox({5, 0.7f, 0}, {1.0f, 0.1f, 0.1f}, Quaternion::identity(), 1 << 8));
    Quaternion tilt = Quaternion::Euler(0, 0, 30);
    ASSERT_LT((tilt * Vector3(-1, 0, 0)).y, 0.0f);  // the end towards the wall dips
    // The sizes are half extents. Level, the box spans y from 0.6 to 0.8, above the wall; tilted
    // by 30 degrees, its left end lies near x = 4.13, y = 0.2, inside it.
    EXPECT_TRUE(physics->CheckBox({5, 0.7f, 0}, {1.0f, 0.1f, 0.1f}, tilt, 1 << 8));
}

TEST_F(QueriesTest, NewCollidersAreFoundBeforeAnyStep) {
    Box("Late", {0, 10, 0});
    EXPECT_TRUE(physics->CheckSphere({0, 10, 0}, 0.1f));
}

TEST_F(QueriesTest, ComputePenetrationGivesTheShortestWayOut) {
    auto* a = wall8->GetComponent<BoxCollider>();
    auto* b = wall0->GetComponent<BoxCollider>();
    Vector3 dir;
    float dist = 0.0f;
    // The poses passed in are used in place of the walls' own. Centres 0.75 apart make unit boxes
    // overlap by 0.25, and the direction is the one that moves the first box away from the second.
    ASSERT_TRUE(PhysicsSystem::ComputePenetration(*a, {0, 0, 0}, Quaternion::identity(), *b, {0.75f, 0, 0},
                                                  Quaternion::identity(), dir, dist));
    EXPECT_NEAR(dist, 0.25f, 0.02f);
    EXPECT_NEAR(dir.x, -1.0f, 1e-3f);
    // At 1.1 apart there is a gap of 0.1, and the distance is set back to 0 instead of keeping the
    // earlier result.
    EXPECT_FALSE(PhysicsSystem::ComputePenetration(*a, {0, 0, 0}, Quaternion::identity(), *b, {1.1f, 0, 0},
                                                   Quaternion::identity(), dir, dist));
    EXPECT_EQ(dist, 0.0f);
}

TEST_F(QueriesTest, BoundsAndClosestPointFollowTheTransform) {
    GameObject* go = Make("Capsule");
    go->transform().SetPosition({1, 2, 3});
    go->transform().SetLocalScale({2, 2, 2});
    auto* cap = go->AddComponent<CapsuleCollider>();
    cap->SetRadius(0.25f);
    cap->SetHeight(2.0f);
    cap->SetDirection(0);
    cap->SetCenter({0, 1, 0});
    // The scale of 2 applies to everything: the centre becomes (1, 2 + 2 * 1, 3), the radius 0.5
    // and the height 4. Direction 0 lays the capsule along x, so its half extents are 2 in x and
    // 0.5 in y.
    Bounds b = cap->bounds();
    EXPECT_NEAR(b.center.y, 4.0f, 1e-5f);
    EXPECT_NEAR(b.extents.x, 2.0f, 1e-5f);
    EXPECT_NEAR(b.extents.y, 0.5f, 1e-5f);
    Vector3 p = cap->ClosestPoint({1, 10, 3});
    EXPECT_NEAR(p.y, 4.5f, 1e-5f);
    // A point already inside the collider comes back unchanged.
    EXPECT_EQ(cap->ClosestPoint({1.5f, 4, 3}), Vector3(1.5f, 4, 3));
}

}  // namespace
