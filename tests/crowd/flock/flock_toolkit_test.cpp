// The toolkit flock: a lead with its agents, their queries, and the velocity each
// agent hands to whatever moves it.
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "crowd/flock/flock_agent.h"
#include "crowd/flock/flock_lead.h"
#include "platform/core/game_object.h"
#include "support/world_fixture.h"

namespace {

using ZBGameplay::FlockAgent;
using ZBGameplay::FlockLead;
using ZBGameplay::FollowMode;

// Moves its object at the velocity it is given, and records it.
class TestMover : public engine::Component, public ZBGameplay::IFlockableAgent, public ZBGameplay::IFlockLead {
public:
    // Tests a lead and its agents as components in a small world. One mover class serves both
    // sides: on an agent it records the velocity handed to it, and on the lead it supplies the
    // velocity the agents match. It stores values and counts calls without changing any position,
    // so agents stay where a test puts them. List and distance queries are asked of the lead
    // directly, whereas the velocity tests must step the world before reading a mover.
    void SetVelocity(engine::Vector3 v) override {
        velocity = v;
        ++calls;
    }
    engine::Vector3 GetCurrentVelocity() override { return velocity; }
    engine::Vector3 GetVelocity() override { return velocity; }
    engine::Transform& GetTransform() override { return transform(); }
    // An output on an agent's object and an input on the lead's, where tests write it directly.
    engine::Vector3 velocity;
    // Tells a zero velocity that was handed over from a mover that was never called, since
    // velocity starts at zero as well.
    int calls = 0;
};

class FlockToolkitTest : public testing_support::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        engine::GameObject* go = Make("Lead");
        lead = go->AddComponent<FlockLead>();
        leadMover = go->AddComponent<TestMover>();
        lead->RegisterFlockable(leadMover);
    }
    // Setting the lead is what puts the agent on its list, so the order of these calls is the
    // order that decides ties. Pass mover to read the velocity the agent hands out.
    FlockAgent* Agent(engine::Vector3 at, TestMover** mover = nullptr) {
        engine::GameObject* go = Make("Agent");
        go->transform().SetPosition(at);
        auto* agent = go->AddComponent<FlockAgent>();
        auto* m = go->AddComponent<TestMover>();
        agent->RegisterFlockableAgent(m);
        agent->SetFlockLead(lead);
        if (mover) *mover = m;
        return agent;
    }
    FlockLead* lead = nullptr;
    TestMover* leadMover = nullptr;
};

TEST_F(FlockToolkitTest, RegistrationCountsAndMovingBetweenLeads) {
    FlockAgent* a = Agent({1, 0, 0});
    FlockAgent* b = Agent({2, 0, 0});
    EXPECT_EQ(lead->SizeOfFlock(), 2);
    auto* other = Make("Other")->AddComponent<FlockLead>();
    // Changing leads must also take the agent off the old list, or it would be counted in both
    // flocks.
    a->SetFlockLead(other);
    EXPECT_EQ(lead->SizeOfFlock(), 1);
    EXPECT_EQ(other->SizeOfFlock(), 1);
    a->RemoveFlockLead();
    EXPECT_EQ(other->SizeOfFlock(), 0);
    lead->RemoveAgent(a);  // not listed: nothing happens
    EXPECT_EQ(lead->SizeOfFlock(), 1);
    // The return value is the new size of the flock: b was still listed, and a makes two.
    EXPECT_EQ(lead->RegisterFlockAgent(a), 2);
    lead->ClearAgentList();
    EXPECT_EQ(lead->SizeOfFlock(), 0);
    (void)b;
}

TEST_F(FlockToolkitTest, ClosestAgentQueriesUseSquaredDistancesAndTheCallersTest) {
    FlockAgent* from = Agent({0, 0, 0});
    FlockAgent* near = Agent({1.8f, 5, 0});  // height is ignored
    FlockAgent* tie = Agent({-1.8f, 0, 0});
    FlockAgent* far = Agent({0, 0, 4});
    EXPECT_EQ(lead->GetClosestAgent(from), near);                                      // the earlier one of a tie
    // The squared distance is 3.24, so a bound of 3.0 refuses the pawn and 3.3 lets it in. A null
    // test accepts every agent.
    EXPECT_EQ(lead->GetClosestAgentThatCanDoSomething(from, nullptr, 3.0f), nullptr);  // 1.8² > 3
    EXPECT_EQ(lead->GetClosestAgentThatCanDoSomething(from, nullptr, 3.3f), near);
    auto notNear = [near](FlockAgent* a) { return a != near; };
    EXPECT_EQ(lead->GetClosestAgentThatCanDoSomething(from, notNear, 100.0f), tie);
    EXPECT_EQ(lead->GetClosestAgentThatCanDoSomething(
                  from, [](FlockAgent*) { return false; }, 100.0f),
              nullptr);
    (void)far;
}

TEST_F(FlockToolkitTest, RepulsionAndCentre) {
    lead->m_repulsiveRange = 1.0f;
    FlockAgent* a = Agent({0, 0, 0});
    Agent({0.5f, 0, 0});
    Agent({0, 0, 10});  // 10 r away: ignored
    Agent({0, 0, 0});   // on the same spot: no direction, no push
    // Only the agent at 0.5 contributes: 1 / 0.5 = 2, directed away from it towards -x.
    engine::Vector3 push = lead->CumulativeRepulsiveForce(a);
    EXPECT_NEAR(push.x, -2.0f, 1e-5f);
    EXPECT_NEAR(push.z, 0.0f, 1e-5f);
    lead->transform().SetPosition({5, 0, 0});
    // (lead + agents) / (count + 1): (5 + 0.5, 0, 10) / 5
    engine::Vector3 centre = lead->GetCentrePosition();
    EXPECT_NEAR(centre.x, 5.5f / 5.0f, 1e-5f);
    EXPECT_NEAR(centre.z, 10.0f / 5.0f, 1e-5f);
}

TEST_F(FlockToolkitTest, AgentsHandTheirCappedFlockVelocityToTheirMover) {
    TestMover* mover = nullptr;
    Agent({0, 0, -30}, &mover);
    leadMover->velocity = {0, 0, 1};
    Step(2);
    // Full attraction 46.8 towards +z plus 0.5 of the lead's velocity, capped at 10.
    EXPECT_NEAR(mover->velocity.magnitude(), lead->MaxVelocity(), 1e-3f);
    // The magnitude alone would also fit a velocity in a wrong direction. This shows that the cap
    // shortens the vector and keeps it pointing at the lead.
    EXPECT_GT(mover->velocity.z, 9.9f);
}

TEST_F(FlockToolkitTest, AnAgentWithoutALeadOrNotAllowedToMoveStands) {
    TestMover* mover = nullptr;
    FlockAgent* agent = Agent({0, 0, -30}, &mover);
    agent->SetCanMove(false);
    Step(1);
    EXPECT_EQ(mover->velocity, engine::Vector3::zero());
    // The agent must hand over a zero actively, as a mover that hears nothing would keep its last
    // velocity.
    EXPECT_GT(mover->calls, 0);
    // Movement is allowed again so that the missing lead is the only reason left to stand still.
    agent->SetCanMove(true);
    agent->RemoveFlockLead();
    Step(1);
    EXPECT_EQ(mover->velocity, engine::Vector3::zero());
}

TEST_F(FlockToolkitTest, NotMovingTowardsTheLeadKeepsOnlyTheMatchAndAWeakPush) {
    TestMover* mover = nullptr;
    FlockAgent* agent = Agent({0, 0, -30}, &mover);
    agent->SetFollowMode(FollowMode::DONT_MOVE_TOWARDS_LEADER);
    leadMover->velocity = {0, 0, 2};
    Step(2);
    // With attraction on, the lead 30 units away would drive this to the cap. There are no other
    // agents, so the weak push adds nothing either.
    EXPECT_NEAR(mover->velocity.z, 1.0f, 1e-4f);  // 0.5 * 2: the toolkit keeps its match weight
}

TEST_F(FlockToolkitTest, ADestroyedLeadInterfaceIsDropped) {
    engine::GameObject* go = Make("Mover");
    auto* m = go->AddComponent<TestMover>();
    // Replaces the mover registered in SetUp. This one sits on its own object, so destroying that
    // object leaves the lead alive.
    lead->RegisterFlockable(m);
    EXPECT_EQ(lead->flockLead(), m);
    world->DestroyImmediate(go);
    EXPECT_EQ(lead->flockLead(), nullptr);
    // The lead falls back to its own transform and a zero velocity, and does not return to the
    // mover registered earlier.
    EXPECT_EQ(&lead->GetLeadTransform(), &lead->transform());
    EXPECT_EQ(lead->GetLeadVelocity(), engine::Vector3::zero());
}

}  // namespace
