// The pawn's side of carrying with real goods: what a pawn takes, hands on, gives up,
// and when it asks its goods to fly to the truck.
#include "crowd/carry/pawn_carrier.h"

#include <gtest/gtest.h>

#include "crowd/carry/pawn_data.h"
#include "flow/gameplay_events.h"
#include "items_fixture.h"
#include "util/recorders/speed_recorder.h"

namespace {

using crowd_test::TestPawn;
using items_test::ItemsFixture;
using items_test::TestItem;

class PawnCarryingTest : public ItemsFixture {
protected:
    // The pawn must have been given a PawnCarrier. MakeCarrier adds one, but a leader from
    // MakeLeader needs it added by the test.
    static PawnCarrier* CarrierOf(const TestPawn& p) { return p.object->GetComponent<PawnCarrier>(); }
    // Two grips one unit apart, carried at the pelvis: room for two pawns, one at each end.
    TestItem Large(engine::Vector3 at) {
        return MakeItem(at, ItemOptions{.grips = {{-0.5f, 0, 0}, {0.5f, 0, 0}}, .pelvis = true});
    }
};

// CanCarrySomething answers two questions. With null it asks for a free hand, which the pawn still
// has; with an item it also looks at the kind of item, so a second large one is refused although a
// hand is free. The neighbour stands within passing distance, at about 0.94 units, so it stays
// empty-handed because of the item's size and not because of the distance.
TEST_F(PawnCarryingTest, APawnWithALargeItemNeitherTakesNorPassesOnASecondOne) {
    TestItem first = Large({0.0f, 0.7f, 0.0f});
    TestItem second = Large({0.0f, 0.7f, 3.0f});
    TestPawn pawn = MakeCarrier({0.8f, 1.0f, 0.0f});
    TestPawn neighbour = MakeCarrier({1.6f, 1.0f, 0.5f});
    Frames(2);
    ASSERT_TRUE(CarrierOf(pawn)->PickItUp(first.item));
    EXPECT_TRUE(pawn.pawn->CanCarrySomething(nullptr)) << "one hand is still free";
    EXPECT_FALSE(pawn.pawn->CanCarrySomething(second.item));
    CarrierOf(pawn)->TouchedPickupable(second.item);
    EXPECT_EQ(second.item->numOfUtilizedAttachPoints(), 0);
    EXPECT_EQ(neighbour.pawn->NumOccupiedHands(), 0) << "large goods are not passed on";
    // A small item still fits the free hand.
    TestItem small = MakeItem({1.2f, 1.0f, 0.0f});
    Frames(2);
    EXPECT_TRUE(pawn.pawn->CanCarrySomething(small.item));
}

// The limit is on the squared distance between the two pawns: 1.7 squared is 2.89, under 3, and
// 1.8 squared is 3.24, over it.
TEST_F(PawnCarryingTest, FullHandsPassASmallItemToTheNearestFreePawnWithinTheSquareRootOfThree) {
    struct Case {
        float distance;
        bool taken;
    };
    for (const Case& c : {Case{1.7f, true}, Case{1.8f, false}}) {
        SCOPED_TRACE(c.distance);
        // Puts the first pair at z 17 and the second at z 18. The free pawn of the first case
        // still has an empty hand, but it is 1.7 squared plus 1, or 3.89, from the second busy
        // pawn, so it cannot take the second item.
        const float z = 10.0f * c.distance;
        TestPawn busy = MakeCarrier({0.0f, 1.0f, z});
        TestPawn free = MakeCarrier({c.distance, 1.0f, z});
        TestItem a = MakeItem({-0.4f, 1.0f, z + 0.2f});
        TestItem b = MakeItem({0.4f, 1.0f, z + 0.2f});
        TestItem touched = MakeItem({c.distance - 0.4f, 1.0f, z + 0.2f});
        Frames(2);
        ASSERT_TRUE(CarrierOf(busy)->PickItUp(a.item));
        ASSERT_TRUE(CarrierOf(busy)->PickItUp(b.item));
        EXPECT_FALSE(busy.pawn->CanCarrySomething(nullptr));
        CarrierOf(busy)->TouchedPickupable(touched.item);
        EXPECT_EQ(free.pawn->NumOccupiedHands(), c.taken ? 1 : 0);
        EXPECT_EQ(touched.item->IsBeingCarried(), c.taken);
    }
}

TEST_F(PawnCarryingTest, NothingIsTakenWhileTheGameAutoBanks) {
    TestItem t = MakeItem({0.4f, 1.0f, 0.0f});
    TestPawn pawn = MakeCarrier({0.0f, 1.0f, 0.0f});
    Frames(2);
    // Switched on after the frames have run, so the refusal comes from asking the hook at the
    // moment of the touch.
    autoBanking = true;
    CarrierOf(pawn)->TouchedPickupable(t.item);
    EXPECT_EQ(pawn.pawn->NumOccupiedHands(), 0);
}

TEST_F(PawnCarryingTest, AStuckItemIsGivenUpAfterTenSecondsOfPushingAndNothingIsTakenForTwoFrames) {
    TestItem t = MakeItem({0.4f, 1.0f, 0.0f});
    TestPawn pawn = MakeCarrier({0.0f, 1.0f, 0.0f});
    pawn.object->AddComponent<ZBGameplay::SpeedRecorder>();
    Frames(2);
    ASSERT_TRUE(CarrierOf(pawn)->PickItUp(t.item));
    // Pushing hard (target speed 6) while the item, held by a still hand, does not move.
    auto push = [&](double seconds) {
        // Runs on world time and ends early once the hands are empty, so the time that passed
        // tells when the item was dropped.
        const double end = world->time().time + seconds;
        while (world->time().time < end && pawn.pawn->NumOccupiedHands() > 0) {
            pawn.pawn->SetTargetVelocity({0.0f, 0.0f, 6.0f});
            // Puts the body back each frame. The pawn wants to move at speed 6 but gets nowhere,
            // which is what counts as pushing.
            pawn.body->MovePosition({0.0f, 1.0f, 0.0f});
            world->Step(1.0f / 60.0f);
        }
    };
    push(9.0);
    EXPECT_EQ(pawn.pawn->NumOccupiedHands(), 1) << "held for 9 s: kept";
    const double before = world->time().time;
    push(1.2);
    EXPECT_EQ(pawn.pawn->NumOccupiedHands(), 0) << "after 10 s of pushing a still item it is dropped";
    // 9 s were spent before this push, so more than 0.9 s here means the item was held for at
    // least 9.9 s and not dropped early.
    EXPECT_GT(world->time().time - before, 0.9);
    EXPECT_TRUE(CarrierOf(pawn)->pickUpCoolingDown());
    // The refusal is due to the cooldown alone: the same call succeeds two frames later with
    // nothing else changed.
    EXPECT_FALSE(CarrierOf(pawn)->PickItUp(t.item));
    Frames(2);
    EXPECT_FALSE(CarrierOf(pawn)->pickUpCoolingDown());
    EXPECT_TRUE(CarrierOf(pawn)->PickItUp(t.item));
}

TEST_F(PawnCarryingTest, TheLeaderAtTheTruckMakesEveryCarrierNearItsEntryPointDeliverUntilItLeaves) {
    auto truck = MakeDeliveryZone({0.0f, 0.0f, 20.0f});
    TestPawn leader = MakeLeader({0.0f, 1.0f, 15.5f});
    leader.object->AddComponent<PawnCarrier>();
    // About 1.8 units from the leader at z 15.5, so inside the limit of 5 set in the fixture.
    TestPawn near = MakeCarrier({1.0f, 1.0f, 14.0f});
    TestPawn far = MakeCarrier({1.0f, 1.0f, 5.0f});
    TestItem a = MakeItem({1.4f, 1.0f, 14.0f});
    TestItem b = MakeItem({1.4f, 1.0f, 5.0f});
    Frames(2);
    ASSERT_TRUE(CarrierOf(near)->PickItUp(a.item));
    ASSERT_TRUE(CarrierOf(far)->PickItUp(b.item));
    std::vector<engine::Vector3> entries;
    Subscription nearConnection = GameplayEvents::ControllerNearTruck.Connect(
        PawnDataDelegate::FromCallable(this, [&](const PawnData& d) { entries.push_back(d.ControllerPosition()); }));
    int left = 0;
    Subscription leftConnection =
        GameplayEvents::ControllerLeftTruck.Connect(BasicDelegate::FromCallable(this, [&] { ++left; }));
    // Body and reach both report the zone: one arrival, one departure.
    CarrierOf(leader)->OnTriggerEnter(*truck.trigger);
    // The second report of the same zone must not send a second event, so entries holds one
    // position, the leader's own.
    CarrierOf(leader)->OnTriggerEnter(*truck.trigger);
    nearConnection.reset();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_NEAR(entries[0].z, 15.5f, 1e-3f);
    EXPECT_TRUE(CarrierOf(near)->controllerNearTruck());
    Frames(1);
    // Either state will do, because the request may still be waiting for its turn or may already
    // have become a flight in this frame.
    EXPECT_TRUE(a.item->waitingToBeDelivered() || a.item->flightStarted());
    EXPECT_NEAR(a.item->moveDurationInSecs(), 0.5f, 1e-6f);
    EXPECT_FALSE(b.item->waitingToBeDelivered()) << "9 units from the entry point is too far";
    CarrierOf(leader)->OnTriggerExit(*truck.trigger);
    EXPECT_EQ(left, 0) << "still half inside";
    CarrierOf(leader)->OnTriggerExit(*truck.trigger);
    leftConnection.reset();
    EXPECT_EQ(left, 1);
    EXPECT_FALSE(CarrierOf(far)->controllerNearTruck());
    // This spot is about 1.1 units from the old entry point, well within 5. If the carrier still
    // remembered the leader's arrival, it would now send its item off.
    far.body->MovePosition({1.0f, 1.0f, 16.0f});
    Frames(3);
    EXPECT_FALSE(b.item->waitingToBeDelivered()) << "the leader has left the zone";
}

}  // namespace
