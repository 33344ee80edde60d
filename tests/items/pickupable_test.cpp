// Goods from the item's side: values, registration and counting, sleeping and waking,
// holding at attach points, letting go, throwing, the spaced and shrinking flight.
#include "items/pickupable.h"

#include <gtest/gtest.h>

#include <cmath>

#include "flow/gameplay_events.h"
#include "items_fixture.h"
#include "platform/core/world.h"

namespace {

using crowd_test::TestPawn;
using items_test::ItemsFixture;
using items_test::TestItem;
using Motion = engine::ConfigurableJointMotion;

// Keeps two records: log holds the counting events in the order they come, and sounds holds grabs
// and landings. Tests can so compare the whole of log without landings mixed in.
class PickupableTest : public ItemsFixture {
protected:
    void SetUp() override {
        ItemsFixture::SetUp();
        connections += GameplayEvents::ItemPicked.Connect(
            ItemDelegate::FromCallable(this, [this](Pickupable*) { log.Add("picked"); }));
        connections +=
            GameplayEvents::AllItemsPicked.Connect(BasicDelegate::FromCallable(this, [this] { log.Add("all"); }));
        connections += GameplayEvents::ItemGrabbed.Connect(
            ItemDelegate::FromCallable(this, [this](Pickupable*) { sounds.Add("grab"); }));
        connections += GameplayEvents::ItemLanded.Connect(
            ItemDelegate::FromCallable(this, [this](Pickupable*) { sounds.Add("land"); }));
    }
    // The subscriptions go first, because their callbacks write into this object's recorders and
    // the base class is about to take the world down.
    void TearDown() override {
        connections.reset();
        ItemsFixture::TearDown();
    }
    // Four pawns in the crowd: the spacing of flights is 0.12 s.
    void CrowdOf(int n) {
        // The pawns stand far from the goods used in the tests, so they count towards the crowd
        // without touching anything. They are 3 units apart, more than the passing distance.
        for (int i = 0; i < n; ++i) MakeCarrier({20.0f + 3.0f * static_cast<float>(i), 1.0f, -20.0f});
    }
    testing_support::Recorder log;
    testing_support::Recorder sounds;
    SubscriptionSet connections;
};

// The last two cases are exact halves: 5 x 0.5 is 2.5 and gives 2, while 7 x 0.5 is 3.5 and gives
// 4. Rounding halves up would give 3 for the first.
TEST_F(PickupableTest, TheValueIsScaledOnceToTheNearestIntegerWithHalvesToEven) {
    struct Case {
        int value;
        float multiplier;
        int expected;
    };
    for (const Case& c : {Case{100, 1.5f, 150}, Case{100, 0.333f, 33}, Case{5, 0.5f, 2}, Case{7, 0.5f, 4}}) {
        // Set before the item is made, since the item takes the multiplier in when it starts.
        Config().objectValueMultiplier = c.multiplier;
        ItemOptions o;
        o.value = c.value;
        TestItem t = MakeItem({0.0f, 1.0f, 0.0f}, o);
        // Several frames, so that scaling repeated per frame would show: 100 x 1.5 is 150, and a
        // second pass would make it 225.
        Frames(3);
        EXPECT_EQ(t.item->Value(), c.expected) << c.value << " x " << c.multiplier;
    }
}

TEST_F(PickupableTest, ABonusGoldItemIsNeverCountedButStillFliesAndPulses) {
    CrowdOf(4);
    ItemOptions bonus;
    bonus.bonus = true;
    TestItem counted = MakeItem({0.0f, 1.0f, 0.0f});
    TestItem gold = MakeItem({1.0f, 1.0f, 0.0f}, bonus);
    auto truck = MakeDeliveryZone({0.0f, 0.0f, 10.0f});
    Frames(2);
    EXPECT_EQ(PickupManager::Instance()->NumActivePickupables(), 1);
    // The item is worth 100 but adds 1, so this total counts goods and not money.
    EXPECT_EQ(PickupManager::Instance()->LevelTotalValue(), 1);
    // The last delivery time starts at 0 and flights are 0.12 s apart, so the clock has to move
    // past that before the first one may start.
    StepSeconds(0.5, 1.0f / 60.0f);
    gold.item->RequestDelivery(truck.zone, 300.0f);
    StepSeconds(0.5, 1.0f / 60.0f);
    EXPECT_TRUE(gold.item->landed());
    EXPECT_EQ(truck.zone->DeliveryCount(), 1);
    EXPECT_EQ(sounds.Count("land"), 1u);
    EXPECT_TRUE(log.events.empty()) << "no ItemPicked, no AllItemsPicked";
    counted.item->RequestDelivery(truck.zone, 300.0f);
    // One frame is enough although the flight takes 300 ms: an item is counted when its flight
    // starts, not when it lands. It is the only counted item, so "all" follows at once.
    Frames(1);
    EXPECT_EQ(log.events, (std::vector<std::string>{"picked", "all"}));
}

TEST_F(PickupableTest, AllItemsPickedFollowsTheLastCountAndEveryLaterOne) {
    for (int i = 0; i < 3; ++i) MakeItem({static_cast<float>(i), 1.0f, 0.0f});
    Frames(2);
    PickupManager* pickups = PickupManager::Instance();
    // Three goods are registered and four picks reported. The third pick reaches the total and
    // sends "all", and the fourth, already past it, sends it again. The item pointer may be null
    // here, as the count does not depend on which item it was.
    for (int i = 0; i < 4; ++i) pickups->PickuablePicked(nullptr);
    EXPECT_EQ(log.events, (std::vector<std::string>{"picked", "picked", "picked", "all", "picked", "all"}));
    // A newly loaded level starts counting from 0.
    GameplayEvents::SendLeveloadedEvent();
    EXPECT_EQ(pickups->pickedItemCount(), 0);
}

TEST_F(PickupableTest, LargeGoodsShrinkIntoTheBinAndSmallOnesKeepTheirSize) {
    CrowdOf(4);
    auto truck = MakeDeliveryZone({0.0f, 0.0f, 10.0f});
    struct Case {
        float side;
        float targetScale;
    };
    // A cube's diagonal is its side times the square root of 3.
    for (const Case& c : {Case{1.8f / std::sqrt(3.0f), 0.5f}, Case{0.9f / std::sqrt(3.0f), 1.0f}}) {
        // The first cube has a diagonal of 1.8 and ends at half size, so its diagonal becomes 0.9.
        // The second has a diagonal of 0.9 already and keeps its scale of 1.
        ItemOptions o;
        o.size = {c.side, c.side, c.side};
        o.shrinkStart = 0.2f;
        o.shrinkEnd = 0.6f;
        TestItem t = MakeItem({0.0f, 1.0f, 0.0f}, o);
        Frames(2);
        StepSeconds(0.2, 1.0f / 60.0f);
        t.item->RequestDelivery(truck.zone, 1000.0f);
        Frames(1);
        ASSERT_TRUE(t.item->flightStarted());
        EXPECT_NEAR(t.item->binMoveTargetScale(), c.targetScale, 1e-3f);
        EXPECT_NEAR(t.object->transform().localScale().x, 1.0f, 0.02f) << "not shrinking before the window";
        // One frame plus 0.75 s is about 0.77 s into a flight of 1 s: later than the end of the
        // shrinking at 0.6 and earlier than the landing.
        StepSeconds(0.75, 1.0f / 60.0f);  // past the window, not yet landed
        EXPECT_FALSE(t.item->landed());
        EXPECT_NEAR(t.object->transform().localScale().x, c.targetScale, 1e-3f);
    }
}

// Two requests come before the flight starts and a third while it is under way. The item must take
// the later ones as already served, or it would be counted and delivered more than once.
TEST_F(PickupableTest, TwoCarriersAskingInOneFrameStartOneFlightAndOneCount) {
    CrowdOf(4);
    auto truck = MakeDeliveryZone({0.0f, 0.0f, 10.0f});
    TestItem t = MakeItem({0.0f, 1.0f, 0.0f}, ItemOptions{.grips = {{-0.2f, 0, 0}, {0.2f, 0, 0}}});
    Frames(2);
    StepSeconds(0.2, 1.0f / 60.0f);
    t.item->RequestDelivery(truck.zone, 500.0f);
    t.item->RequestDelivery(truck.zone, 500.0f);
    Frames(1);
    t.item->RequestDelivery(truck.zone, 500.0f);
    StepSeconds(0.8, 1.0f / 60.0f);
    EXPECT_EQ(log.Count("picked"), 1u);
    EXPECT_EQ(truck.zone->DeliveryCount(), 1);
}

TEST_F(PickupableTest, FlightsOfACrowdOfFourStartAtLeastAnEighthOfASecondApart) {
    CrowdOf(4);
    auto truck = MakeDeliveryZone({0.0f, 0.0f, 10.0f});
    TestItem a = MakeItem({0.0f, 1.0f, 0.0f});
    TestItem b = MakeItem({1.0f, 1.0f, 0.0f});
    Frames(2);
    StepSeconds(0.2, 1.0f / 60.0f);
    // Flights of 5 s keep both items in the air for the whole test, so no landing can disturb the
    // spacing.
    a.item->RequestDelivery(truck.zone, 5000.0f);
    b.item->RequestDelivery(truck.zone, 5000.0f);
    Frames(1);
    EXPECT_NE(a.item->flightStarted(), b.item->flightStarted()) << "one flight per frame";
    // Taken after the frame in which the first flight started, so that flight began up to one
    // frame earlier. The comparison at the end adds 1/60 s for this.
    const double start = world->time().time;
    const double gap = StepUntil([&] { return a.item->flightStarted() && b.item->flightStarted(); }, 2.0, 1.0f / 60.0f);
    // A negative result is taken to mean that the second flight did not start within 2 s, and the
    // time check below would then say nothing.
    ASSERT_GE(gap, 0.0);
    EXPECT_GE(world->time().time - start + 1.0 / 60.0, 0.12);
}

// The request is kept and not dropped: after a full second the item is still waiting, though its
// flight has not begun.
TEST_F(PickupableTest, WithoutACrowdNothingFlies) {
    auto truck = MakeDeliveryZone({0.0f, 0.0f, 10.0f});
    TestItem t = MakeItem({0.0f, 1.0f, 0.0f});
    Frames(2);
    t.item->RequestDelivery(truck.zone, 500.0f);
    StepSeconds(1.0, 1.0f / 60.0f);
    EXPECT_FALSE(t.item->flightStarted());
    EXPECT_TRUE(t.item->waitingToBeDelivered());
}

TEST_F(PickupableTest, AnAwakeUngrabbedItemSleepsThreeSecondsAfterWakingAndWakesOnlyOnANewEntry) {
    TestItem t = MakeItem({0.0f, 1.0f, 0.0f});
    Frames(2);
    // Goods go to sleep by themselves after they start. A sleeping item is on its own layer and
    // its hand zones are inactive, so pawns cannot grab it until a shopper wakes it.
    const int sleep = engine::ProjectSettings::NameToLayer("PickupableSleep");
    EXPECT_EQ(t.object->layer(), sleep);
    EXPECT_FALSE(t.item->handZone(0)->gameObject().activeSelf());
    engine::BoxCollider* shopper = MakeZone("Pawn", Pickupable::SHOPPER_TAG);
    // Made like the shopper but without the tag, so the tag alone decides who wakes the item.
    engine::BoxCollider* stranger = MakeZone("Pawn");
    t.item->OnTriggerEnter(*stranger);
    EXPECT_FALSE(t.item->isAwake());
    t.item->OnTriggerEnter(*shopper);
    EXPECT_TRUE(t.item->isAwake());
    EXPECT_EQ(t.object->layer(), engine::ProjectSettings::NameToLayer("Item"));
    EXPECT_TRUE(t.item->handZone(0)->gameObject().activeSelf());
    // The two steps fall on either side of the limit: awake at 2.9 s, asleep at 3.1 s. The shopper
    // has sent no exit by then, so staying near does not extend the time.
    StepSeconds(2.9, 1.0f / 60.0f);
    EXPECT_TRUE(t.item->isAwake());
    StepSeconds(0.2, 1.0f / 60.0f);
    EXPECT_FALSE(t.item->isAwake()) << "asleep again though the shopper never left";
    EXPECT_EQ(t.object->layer(), sleep);
    // Stands for a new entry, which starts the waking time again.
    t.item->OnTriggerEnter(*shopper);
    EXPECT_TRUE(t.item->isAwake());
}

// Along x the pelvis at 0.8 is 0.3 from the grip at +0.5 and 1.3 from the one at -0.5, so index 1
// is taken. The pelvis goes on the grip's joint and the hand on the hip joint with the same index.
// The fixture makes only the grip joints; the hip joints come from the item itself. Both are
// Limited, which leaves some play, where a small item held in the hand is Locked.
TEST_F(PickupableTest, APelvisCarriedItemTakesThePointNearestThePelvisAndTheHipJointOfTheSameIndex) {
    TestItem t = MakeItem({0.0f, 0.7f, 0.0f}, ItemOptions{.grips = {{-0.5f, 0, 0}, {0.5f, 0, 0}}, .pelvis = true});
    TestPawn pawn = MakeCarrier({0.8f, 1.0f, 0.0f});
    Frames(2);
    engine::Rigidbody* pelvis = pawn.pawn->PelvisBody();
    engine::Rigidbody* hand = pawn.pawn->HandBody(0);
    t.item->AttachTo(pelvis, pawn.pawn, hand);
    EXPECT_EQ(t.item->attachedPawn(1), pawn.pawn) << "the grip at +0.5 is nearer the pelvis at +0.8";
    EXPECT_EQ(t.item->m_attachPoints[1]->connectedBody(), pelvis);
    EXPECT_EQ(t.item->m_attachPoints[1]->xMotion(), Motion::Limited);
    ASSERT_NE(t.item->hipAttachPoint(1), nullptr);
    EXPECT_EQ(t.item->hipAttachPoint(1)->connectedBody(), hand);
    EXPECT_EQ(t.item->hipAttachPoint(1)->zMotion(), Motion::Limited);
    EXPECT_NEAR(t.item->hipAttachPoint(1)->linearLimit().limit, 0.2f, 1e-6f);
    EXPECT_EQ(t.item->hipAttachPoint(0)->connectedBody(), nullptr);
    // The zone of the taken grip is switched off so that no other pawn reaches for it, while the
    // free grip stays open.
    EXPECT_FALSE(t.item->handZone(1)->enabled());
    EXPECT_TRUE(t.item->handZone(0)->enabled());
    EXPECT_TRUE(t.item->m_outline->enabled());
}

// PawnLetsGo undoes the hold in full: zone open, joint free and without a body, hand empty. Throw
// also clears the joint and the hand but leaves the zone closed, so a thrown item does not offer
// itself to the next pawn.
TEST_F(PickupableTest, LettingGoReopensTheHandZoneButAThrowLeavesThemAsTheyWere) {
    TestItem t = MakeItem({0.0f, 1.0f, 0.0f});
    TestPawn pawn = MakeCarrier({0.4f, 1.0f, 0.0f});
    Frames(2);
    auto* carrier = pawn.object->GetComponent<PawnCarrier>();
    ASSERT_TRUE(carrier->PickItUp(t.item));
    EXPECT_EQ(pawn.pawn->NumOccupiedHands(), 1);
    EXPECT_EQ(sounds.Count("grab"), 1u);
    EXPECT_EQ(t.item->m_attachPoints[0]->xMotion(), Motion::Locked);
    t.item->PawnLetsGo(pawn.pawn);
    EXPECT_TRUE(t.item->handZone(0)->enabled());
    EXPECT_EQ(t.item->m_attachPoints[0]->connectedBody(), nullptr);
    EXPECT_EQ(t.item->m_attachPoints[0]->xMotion(), Motion::Free);
    EXPECT_EQ(pawn.pawn->NumOccupiedHands(), 0);
    EXPECT_TRUE(t.item->m_outline->enabled()) << "the outline stays on";
    ASSERT_TRUE(carrier->PickItUp(t.item));
    t.item->Throw();
    EXPECT_FALSE(t.item->handZone(0)->enabled());
    EXPECT_EQ(t.item->numOfUtilizedAttachPoints(), 0);
    EXPECT_EQ(pawn.pawn->NumOccupiedHands(), 0);
}

// Attach points keep their index when another one is released. After the left pawn lets go, the
// count is 1 but the remaining holder is still at index 1, so code must not treat the count as the
// end of the used points.
TEST_F(PickupableTest, ASharedLargeItemReleasedByOneCarrierStaysWithTheOther) {
    TestItem t = MakeItem({0.0f, 0.7f, 0.0f}, ItemOptions{.grips = {{-0.5f, 0, 0}, {0.5f, 0, 0}}, .pelvis = true});
    TestPawn left = MakeCarrier({-0.8f, 1.0f, 0.0f});
    TestPawn right = MakeCarrier({0.8f, 1.0f, 0.0f});
    Frames(2);
    ASSERT_TRUE(left.object->GetComponent<PawnCarrier>()->PickItUp(t.item));
    ASSERT_TRUE(right.object->GetComponent<PawnCarrier>()->PickItUp(t.item));
    EXPECT_FALSE(t.item->CanBePickedUp());
    EXPECT_EQ(t.item->attachedPawn(0), left.pawn);
    EXPECT_EQ(t.item->attachedPawn(1), right.pawn);
    t.item->PawnLetsGo(left.pawn);
    EXPECT_EQ(t.item->numOfUtilizedAttachPoints(), 1);
    EXPECT_TRUE(t.item->IsBeingCarried());
    EXPECT_EQ(t.item->attachedPawn(1), right.pawn);
    EXPECT_EQ(t.item->m_attachPoints[1]->connectedBody(), right.pawn->PelvisBody());
    EXPECT_EQ(t.item->hipAttachPoint(0)->connectedBody(), nullptr);
    EXPECT_EQ(left.pawn->NumOccupiedHands(), 0);
    EXPECT_EQ(right.pawn->NumOccupiedHands(), 1);
    EXPECT_TRUE(t.item->CanBePickedUp());
}

// The hands belong to the pawn and outlive the item, so they must be told that it has gone;
// otherwise the pawn would count as busy for good. The check for logged errors covers the frames
// after the destruction.
TEST_F(PickupableTest, AnItemDestroyedWhileCarriedEmptiesTheHandsHoldingIt) {
    TestItem t = MakeItem({0.0f, 1.0f, 0.0f});
    TestPawn pawn = MakeCarrier({0.4f, 1.0f, 0.0f});
    Frames(2);
    ASSERT_TRUE(pawn.object->GetComponent<PawnCarrier>()->PickItUp(t.item));
    world->Destroy(t.object);
    Frames(2);
    EXPECT_EQ(pawn.pawn->NumOccupiedHands(), 0);
    EXPECT_TRUE(pawn.pawn->CanCarrySomething(nullptr));
    EXPECT_TRUE(engine::Log::Errors().empty());
}

// The hand bodies are objects of their own and survive the pawn. The joint would thus stay tied to
// a living body if the item did not clear it when the holder goes.
TEST_F(PickupableTest, APawnDestroyedWhileHoldingFreesItsAttachPoint) {
    TestItem t = MakeItem({0.0f, 1.0f, 0.0f});
    TestPawn pawn = MakeCarrier({0.4f, 1.0f, 0.0f});
    Frames(2);
    ASSERT_TRUE(pawn.object->GetComponent<PawnCarrier>()->PickItUp(t.item));
    world->Destroy(pawn.object);
    Frames(2);
    EXPECT_EQ(t.item->numOfUtilizedAttachPoints(), 0);
    EXPECT_EQ(t.item->attachedPawn(0), nullptr);
    EXPECT_EQ(t.item->m_attachPoints[0]->connectedBody(), nullptr);
    EXPECT_TRUE(t.item->handZone(0)->enabled());
    // A new pawn at the same place shows that the point is usable again and not just reported as
    // empty.
    TestPawn other = MakeCarrier({0.4f, 1.0f, 0.0f});
    Frames(2);
    EXPECT_TRUE(other.object->GetComponent<PawnCarrier>()->PickItUp(t.item));
    EXPECT_TRUE(engine::Log::Errors().empty());
}

TEST_F(PickupableTest, GoodsInFlightCannotBeTakenAgain) {
    CrowdOf(4);
    auto truck = MakeDeliveryZone({0.0f, 0.0f, 10.0f});
    // Both grips are free throughout, so the refusal can come only from the flight and not from a
    // lack of room.
    TestItem t = MakeItem({0.0f, 1.0f, 0.0f}, ItemOptions{.grips = {{-0.2f, 0, 0}, {0.2f, 0, 0}}});
    TestPawn pawn = MakeCarrier({0.4f, 1.0f, 0.0f});
    Frames(2);
    StepSeconds(0.2, 1.0f / 60.0f);
    t.item->RequestDelivery(truck.zone, 1000.0f);
    Frames(1);
    ASSERT_TRUE(t.item->flightStarted());
    EXPECT_FALSE(t.item->CanBePickedUp());
    pawn.object->GetComponent<PawnCarrier>()->TouchedPickupable(t.item);
    EXPECT_EQ(pawn.pawn->NumOccupiedHands(), 0);
}

}  // namespace

namespace {

// The flight must not depend on the truck still being there. The truck goes about three frames
// into a flight of 0.5 s, and the item still has to reach its end and be marked as landed without
// an error in the log.
TEST_F(PickupableTest, ATruckUnloadedWhileGoodsFlyToItLeavesTheGoodsToLandHarmlessly) {
    for (int i = 0; i < 4; ++i) MakeCarrier({20.0f + 3.0f * static_cast<float>(i), 1.0f, -20.0f});
    auto truck = MakeDeliveryZone({0.0f, 0.0f, 10.0f});
    TestItem t = MakeItem({0.0f, 1.0f, 0.0f});
    Frames(2);
    StepSeconds(0.2, 1.0f / 60.0f);
    t.item->RequestDelivery(truck.zone, 500.0f);
    Frames(3);
    ASSERT_TRUE(t.item->flightStarted());
    world->Destroy(truck.object);
    StepSeconds(0.6, 1.0f / 60.0f);
    EXPECT_TRUE(t.item->landed());
    EXPECT_TRUE(engine::Log::Errors().empty());
}

}  // namespace
