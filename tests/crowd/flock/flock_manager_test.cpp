// The crowd's registry with real pawns: registration numbers, detail levels, the
// speed hook, and the queries checked against a walk over the manager's list.
#include "crowd/flock/flock_manager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "../pawn/crowd_fixture.h"
#include "flow/gameplay_events.h"
#include "platform/core/random.h"
#include "platform/render/mesh_renderer.h"

namespace {

using crowd_test::CrowdFixture;
using crowd_test::TestPawn;

// Fixture for the registry tests. It makes light pawns and holds a plain reference version of the
// queries, which walks the whole list and is compared with the manager's answers.
class FlockManagerTest : public CrowdFixture {
protected:
    // The registry needs neither animator nor ragdoll, so both are left out. Every pawn stands at
    // y = 1, and the queries work on the ground plane anyway.
    TestPawn Pawn(float x, float z) {
        PawnOptions o;
        o.animator = false;
        o.ragdoll = false;
        return MakePawn({x, 1.0f, z}, o);
    }

    // The walk over the list, from the rules: what the grid must reproduce.
    struct Walk {
        // A reference to the manager's own list, not a copy, so the walk sees pawns in the
        // manager's order and must not outlive the manager.
        const std::vector<engine::Handle<FlockAgentPawn>>& list;
        static engine::Vector3 Flat(engine::Vector3 v) { return {v.x, 0.0f, v.z}; }
        // Each neighbour pushes directly away with strength r / distance, so r = 1 at half a unit
        // gives 2. Neighbours at 10 r or more are ignored. Pawns on practically the same spot are
        // skipped, since they give no direction and would divide by zero.
        engine::Vector3 Repulsion(const FlockAgentPawn* from, float r) const {
            engine::Vector3 sum;
            for (const auto& h : list) {
                const FlockAgentPawn* p = h.get();
                if (p == from) continue;
                engine::Vector3 d = Flat(p->GetPosition() - from->GetPosition());
                if (d.magnitude() > 1e-5f && d.sqrMagnitude() < 100.0f * r * r) {
                    sum -= d.normalized() * (r / d.magnitude());
                }
            }
            return sum;
        }
        // The bound is a squared distance. It shrinks to the best match so far, and the strict
        // comparison means that of two equally near pawns the earlier one in the list wins.
        FlockAgentPawn* Closest(const FlockAgentPawn* from, float bound2, bool mustCarry) const {
            FlockAgentPawn* best = nullptr;
            float bestD2 = bound2;
            for (const auto& h : list) {
                FlockAgentPawn* p = h.get();
                if (p == from || (mustCarry && !p->CanCarrySomething(nullptr))) continue;
                float d2 = Flat(p->GetPosition() - from->GetPosition()).sqrMagnitude();
                if (d2 < bestD2) {
                    best = p;
                    bestD2 = d2;
                }
            }
            return best;
        }
    };
};

TEST_F(FlockManagerTest, PawnsJoinOnTheirFirstTickNumberedInOrder) {
    std::vector<TestPawn> pawns;
    for (int i = 0; i < 4; ++i) pawns.push_back(Pawn(static_cast<float>(i) * 2.0f, 0.0f));
    // Creating a pawn does not register it; it joins on its first tick, so the flock is still
    // empty here.
    EXPECT_EQ(manager->SizeOfFlock(), 0);
    world->Step(0.01f);
    ASSERT_EQ(manager->SizeOfFlock(), 4);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(pawns[static_cast<size_t>(i)].pawn->idNumber(), i);
    // Numbers are never reused: a later pawn takes the count at the time it joins.
    manager->RemoveFlockAgentPawn(pawns[0].pawn);
    TestPawn late = Pawn(20.0f, 0.0f);
    world->Step(0.01f);
    // Four pawns joined as 0 to 3 and one was removed, so the count is 3 when the late pawn joins.
    // It gets number 3, which the fourth pawn still holds: idNumber is not a unique key.
    EXPECT_EQ(late.pawn->idNumber(), 3);
    EXPECT_EQ(pawns[3].pawn->idNumber(), 3);
}

TEST_F(FlockManagerTest, DetailLevelFollowsTheCrowdSize) {
    struct Case {
        int size;
        int level;
    };
    // The sizes sit on both sides of each boundary: up to 2 is level 0, 3 to 12 is level 1, and
    // from 13 it is level 2.
    const Case cases[] = {{0, 0}, {2, 0}, {3, 1}, {12, 1}, {13, 2}, {40, 2}};
    for (const Case& c : cases) EXPECT_EQ(FlockManager::CrowdLODForSize(c.size), c.level) << c.size;

    using engine::PrimitiveMesh;
    std::vector<TestPawn> pawns;
    std::vector<engine::MeshRenderer*> bodies;
    for (int i = 0; i < 13; ++i) {
        pawns.push_back(Pawn(static_cast<float>(i) * 2.0f, 0.0f));
        bodies.push_back(pawns.back().object->AddComponent<engine::MeshRenderer>());
        // Renderer and meshes are set before the first tick, since that is when the pawn joins and
        // the crowd's level reaches it. The level is the index into the mesh list.
        pawns.back().pawn->m_morphMeshRenderer = bodies.back();
        pawns.back().pawn->m_LODMeshes = {PrimitiveMesh::Capsule, PrimitiveMesh::Figure, PrimitiveMesh::FigureLow};
    }
    world->Step(0.01f);
    for (const engine::MeshRenderer* body : bodies) EXPECT_EQ(body->mesh(), PrimitiveMesh::FigureLow);
    // Thirteen pawns is the smallest crowd at level 2. Removing one leaves 12, and the remaining
    // pawns switch to level 1 within the call, without a step.
    manager->RemoveFlockAgentPawn(pawns[0].pawn);
    EXPECT_EQ(bodies[1]->mesh(), PrimitiveMesh::Figure);
    // Emptying the list on an auto-bank leaves the meshes alone.
    GameplayEvents::SendAutoBankComplete();
    // Size 0 would mean level 0 and the capsule mesh. The mesh stays at Figure, so emptying the
    // list this way applies no new level.
    EXPECT_EQ(manager->SizeOfFlock(), 0);
    EXPECT_EQ(bodies[1]->mesh(), PrimitiveMesh::Figure);
}

TEST_F(FlockManagerTest, SpeedComesFromTheConfigurationThenFromTheSpeedHook) {
    world->Step(0.01f);
    EXPECT_FLOAT_EQ(manager->MaxVelocity(), 6.0f);
    ASSERT_TRUE(static_cast<bool>(GameplayEvents::Speed));
    // The hook changes the cap at once, with no step between the call and the check. It must hold
    // a subscriber before it is called, hence the assertion above.
    GameplayEvents::Speed(7.5f);
    EXPECT_FLOAT_EQ(manager->MaxVelocity(), 7.5f);
}

TEST_F(FlockManagerTest, ADestroyedManagerLeavesTheHooks) {
    const size_t before = GameplayEvents::Speed.size();
    world->DestroyImmediate(managerObject);
    // Compared with the count taken before, so the test relies only on the manager removing its
    // own entry. A stale entry in this static hook would call a destroyed object.
    EXPECT_EQ(GameplayEvents::Speed.size(), before - 1);
    EXPECT_EQ(FlockManager::Find(), nullptr);
}

TEST_F(FlockManagerTest, TheLatestConstructedManagerIsTheInstance) {
    auto* second = Make("Second")->AddComponent<FlockManager>();
    // No step is run: construction alone replaces the instance, even while the first manager still
    // exists.
    EXPECT_EQ(FlockManager::Find(), second);
}

TEST_F(FlockManagerTest, QueriesMatchTheWalkOverTheList) {
    for (uint64_t seed = 1; seed <= 4; ++seed) {
        // Adds the seed to any failure message, so a failing layout can be rebuilt.
        SCOPED_TRACE(seed);
        engine::Random rng(seed);
        std::vector<TestPawn> pawns;
        for (int i = 0; i < 60; ++i) {
            // Some on whole-unit spots, so that ties happen.
            if (i % 4 == 0) {
                pawns.push_back(Pawn(static_cast<float>(rng.Range(-4, 5)), static_cast<float>(rng.Range(-4, 5))));
            } else {
                pawns.push_back(Pawn(rng.Range(-12.0f, 12.0f), rng.Range(-12.0f, 12.0f)));
            }
            // Every third pawn has both hands full, so the search for a free carrier has
            // candidates to reject.
            if (i % 3 == 0) {
                pawns.back().pawn->SetCarriedItem(0, pawns.back().body);
                pawns.back().pawn->SetCarriedItem(1, pawns.back().body);
            }
        }
        manager->m_repulsiveRange = rng.Range(0.3f, 1.5f);
        // The pawns join during this step, so the walk and the queries must come after it.
        world->Step(0.01f);
        Walk walk{manager->pawns()};
        for (const TestPawn& t : pawns) {
            engine::Vector3 expected = walk.Repulsion(t.pawn, manager->m_repulsiveRange);
            engine::Vector3 got = manager->CumulativeRepulsiveForce(t.pawn);
            // The two sums may add the same terms in a different order, so rounding grows with
            // their size. The tolerance grows too: 0.001 for no force, 0.01 for a force of 9.
            const float tolerance = 1e-4f * (1.0f + expected.magnitude()) * 10.0f;
            EXPECT_NEAR(got.x, expected.x, tolerance);
            EXPECT_NEAR(got.z, expected.z, tolerance);
            EXPECT_EQ(manager->GetClosestPawn(t.pawn),
                      walk.Closest(t.pawn, std::numeric_limits<float>::infinity(), false));
            // The 3.0 is a squared distance on both sides, about 1.73 units. Comparing pointers
            // also checks that ties go to the same pawn.
            EXPECT_EQ(manager->GetClosestPawnThatCanCarrySomething(t.pawn, 3.0f), walk.Closest(t.pawn, 3.0f, true));
        }
        for (const TestPawn& t : pawns) world->Destroy(t.object);
        // Destroyed pawns leave the list during this step, so the next seed starts with an empty
        // flock.
        world->Step(0.01f);
        EXPECT_EQ(manager->SizeOfFlock(), 0);
    }
}

TEST_F(FlockManagerTest, TwoPawnsHalfAUnitApartPushEachOtherWithStrengthTwo) {
    TestPawn a = Pawn(0.0f, 0.0f);
    TestPawn b = Pawn(0.5f, 0.0f);
    [[maybe_unused]] TestPawn far = Pawn(0.0f, 10.0f);  // exactly 10 r from a: ignored
    world->Step(0.01f);
    engine::Vector3 pushA = manager->CumulativeRepulsiveForce(a.pawn);
    // The neighbour stands at +x, so the push points to -x with strength 1 / 0.5 = 2. A z of zero
    // shows that the pawn at exactly 10 r adds nothing, because the limit is exclusive.
    EXPECT_NEAR(pushA.x, -2.0f, 1e-4f);
    EXPECT_NEAR(pushA.z, 0.0f, 1e-4f);
    EXPECT_NEAR(manager->CumulativeRepulsiveForce(b.pawn).x, 2.0f, 0.02f);
    EXPECT_FLOAT_EQ(manager->RepulsiveForce(0.5f), 2.0f);
}

TEST_F(FlockManagerTest, ThePassOnSearchIgnoresAFreePawnOnePointEightAway) {
    TestPawn asker = Pawn(0.0f, 0.0f);
    [[maybe_unused]] TestPawn free18 = Pawn(1.8f, 0.0f);
    world->Step(0.01f);
    // The argument 3.0 is compared with the squared distance: 1.8 squared is 3.24 and too far,
    // while 1.7 squared is 2.89 and within reach.
    EXPECT_EQ(manager->GetClosestPawnThatCanCarrySomething(asker.pawn, 3.0f), nullptr);
    TestPawn free17 = Pawn(0.0f, 1.7f);
    world->Step(0.01f);
    EXPECT_EQ(manager->GetClosestPawnThatCanCarrySomething(asker.pawn, 3.0f), free17.pawn);
    // A pawn that fills its hands during the frame is no longer a candidate.
    free17.pawn->SetCarriedItem(0, free17.body);
    free17.pawn->SetCarriedItem(1, free17.body);
    // No step is run after the hands are filled, so the search must ask each pawn for its current
    // state and not rely on one stored at the start of the frame.
    EXPECT_EQ(manager->GetClosestPawnThatCanCarrySomething(asker.pawn, 3.0f), nullptr);
}

TEST_F(FlockManagerTest, TheSnapshotFollowsThePawnsFromFrameToFrame) {
    TestPawn a = Pawn(0.0f, 0.0f);
    TestPawn b = Pawn(5.0f, 0.0f);
    TestPawn c = Pawn(-7.0f, 0.0f);
    world->Step(0.01f);
    EXPECT_EQ(manager->GetClosestPawn(a.pawn), b.pawn);
    c.object->transform().SetPosition({-1.0f, 1.0f, 0.0f});
    // Positions are picked up by the step. Before it the nearest pawn was b at 5 units, with c at
    // 7; after it c is at 1 unit and takes over.
    world->Step(0.01f);
    EXPECT_EQ(manager->GetClosestPawn(a.pawn), c.pawn);
    // A destroyed pawn leaves the list and the answers.
    world->Destroy(c.object);
    world->Step(0.01f);
    EXPECT_EQ(manager->SizeOfFlock(), 2);
    EXPECT_EQ(manager->GetClosestPawn(a.pawn), b.pawn);
}

TEST_F(FlockManagerTest, WithNoOtherPawnThereIsNoClosestPawn) {
    TestPawn a = Pawn(0.0f, 0.0f);
    world->Step(0.01f);
    // A pawn is never its own neighbour, so a flock of one gives no closest pawn and no push.
    EXPECT_EQ(manager->GetClosestPawn(a.pawn), nullptr);
    EXPECT_EQ(manager->CumulativeRepulsiveForce(a.pawn), engine::Vector3::zero());
}

TEST_F(FlockManagerTest, OccupiedHandsAreCountedWithoutTheLeader) {
    TestPawn leader = MakeLeader({0.0f, 1.0f, 0.0f});
    leader.pawn->m_hands.emplace_back(leader.body);
    leader.pawn->SetCarriedItem(0, leader.body);
    TestPawn a = Pawn(2.0f, 0.0f);
    TestPawn b = Pawn(4.0f, 0.0f);
    a.pawn->SetCarriedItem(0, a.body);
    b.pawn->SetCarriedItem(0, b.body);
    b.pawn->SetCarriedItem(1, b.body);
    world->Step(0.01f);
    // One hand of a and two of b make 3. The leader's full hand is not counted.
    EXPECT_EQ(manager->NumberOfOccupiedHands(), 3);
    // With nullptr the question is whether the pawn has room for anything at all. With an item, a
    // pawn already holding that item must refuse it even if its other hand is free.
    EXPECT_TRUE(a.pawn->CanCarrySomething(nullptr));
    EXPECT_FALSE(a.pawn->CanCarrySomething(a.body));  // already holds that one
    EXPECT_FALSE(b.pawn->CanCarrySomething(nullptr));
    EXPECT_FALSE(leader.pawn->CanCarrySomething(nullptr));
}

}  // namespace
