// The truck: what a landing plays, how many coins it shoots out, how coins become
// money, who counts as inside, and the cash pile's height.
#include "items/delivery_zone.h"

#include <gtest/gtest.h>

#include <functional>

#include "flow/gameplay_events.h"
#include "items/cash_pile_controller.h"
#include "items_fixture.h"
#include "platform/core/world.h"
#include "platform/render/particle_system.h"

namespace {

using items_test::ItemsFixture;

// Gives each test a truck that has already lived through one frame. Tests that land goods call
// Settle first, so that the first ring is not held back by the gap.
class DeliveryZoneTest : public ItemsFixture {
protected:
    void SetUp() override {
        ItemsFixture::SetUp();
        truck = MakeDeliveryZone({0.0f, 0.0f, 20.0f});
        Frames(1);
    }
    // Past the level clock's first ring-effect gap.
    void Settle() { StepSeconds(0.5, 1.0f / 60.0f); }
    // Searches the world anew on each call and returns its own vector, so a loop over the result
    // is not disturbed when coins are caught or spawned.
    std::vector<Coin*> Coins() const { return world->FindObjectsOfType<Coin>(); }
    items_test::TestZone truck;
};

TEST_F(DeliveryZoneTest, ValueDecidesTheBinStateAndTheBigEffectAndTheRingFollowsItsGap) {
    struct Case {
        int value;
        bool golden;
        const char* state;
        const char* effect;  // the last effect shown
        int rings;
    };
    // The step lies between 999 and 1000: a plain item plays Pulse2 below it and Pulse3 from it
    // on. A golden item plays Pulse3 even at 999 and shows the gold effect with no ring.
    const Case cases[] = {
        {999, false, "Pulse2", "Prefabs/Effects/ItemRing", 1},
        {1000, false, "Pulse3", "Prefabs/Effects/ItemRing", 1},
        {999, true, "Pulse3", "Prefabs/Effects/GoldItem", 0},
    };
    Settle();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        // A new zone for every case starts its counters at zero, so DeliveryCount is 1 each time
        // instead of 1, 2, 3. It stands 20 behind the fixture's truck.
        items_test::TestZone fresh = MakeDeliveryZone({0.0f, 0.0f, 40.0f});
        Frames(1);
        fresh.zone->PulseBin(c.value, c.golden);
        EXPECT_EQ(fresh.zone->lastBinAnimation(), c.state);
        EXPECT_EQ(fresh.zone->lastEffect(), c.effect);
        EXPECT_EQ(fresh.zone->ringEffectCount(), c.rings);
        EXPECT_EQ(fresh.zone->DeliveryCount(), 1);
    }
}

TEST_F(DeliveryZoneTest, TheBigItemEffectComesBeforeTheRing) {
    Settle();
    truck.zone->PulseBin(1000, false);
    // Both effects must exist together. Their order shows in the table of the test above, where
    // the last effect for 1000 is the ring.
    EXPECT_EQ(world->FindObjectsOfType<engine::ParticleSystem>().size(), 2u) << "big-item effect and ring";
}

TEST_F(DeliveryZoneTest, RingsAreLimitedToOneEveryTenthOfASecondInclusive) {
    Settle();
    truck.zone->PulseBin(100, false);
    StepSeconds(0.05, 1.0f / 100.0f);
    // Only 0.05 s after the first ring, so this landing shows none. It must not restart the gap
    // either: the third landing comes 0.06 s after this one, and its ring is due only when
    // measured from the first.
    truck.zone->PulseBin(100, false);
    EXPECT_EQ(truck.zone->ringEffectCount(), 1);
    StepSeconds(0.06, 1.0f / 100.0f);
    truck.zone->PulseBin(100, false);
    EXPECT_EQ(truck.zone->ringEffectCount(), 2) << "0.11 s after the first ring";
}

TEST_F(DeliveryZoneTest, ThreeLandingsWithinTheCashAnimationGiveOneBinAnimationAndThreeBursts) {
    Settle();
    for (int i = 0; i < 3; ++i) {
        truck.zone->PulseBin(100, false);
        // Two frames between landings keep all three inside one run of the cash animation, which
        // is what holds the latch closed.
        Frames(2);
        EXPECT_TRUE(truck.zone->cashAnimationRunning());
    }
    EXPECT_EQ(truck.zone->binAnimationCount(), 1);
    // Coins leave the truck some time after the landing, so the bursts are counted after a wait.
    // The latch stops only the animation: three bursts of five coins make 15.
    StepSeconds(0.3, 1.0f / 60.0f);
    EXPECT_EQ(truck.zone->coinBurstCount(), 3);
    EXPECT_EQ(Coins().size(), 15u);
    // The latch opens when the cash animation ends; the next landing animates again.
    StepSeconds(1.0, 1.0f / 60.0f);
    EXPECT_FALSE(truck.zone->cashAnimationRunning());
    truck.zone->PulseBin(100, false);
    EXPECT_EQ(truck.zone->binAnimationCount(), 2);
}

TEST_F(DeliveryZoneTest, FiveCoinsPerStackAreExactlyFiveMoneyOnceAllAreCaught) {
    Settle();
    // Money is compared as a difference, so the starting balance does not matter.
    const int64_t before = Money();
    int shot = 0, caught = 0;
    // This event carries a number of coins, which is added up, while the other handler counts
    // calls. Both must reach 5, however the shots are divided among raises.
    const auto onShot = IntDelegate::FromCallable(&shot, [&](int count) { shot += count; });
    const auto onCaught = BasicDelegate::FromCallable(&caught, [&] { ++caught; });
    // The tokens unsubscribe however the test leaves this scope.
    Subscription onShotConnection = GameplayEvents::CoinsShotOut.Connect(onShot);
    Subscription onCaughtConnection = GameplayEvents::CoinCollected.Connect(onCaught);
    truck.zone->PulseBin(100, false);
    StepSeconds(0.25, 1.0f / 60.0f);
    std::vector<Coin*> coins = Coins();
    ASSERT_EQ(coins.size(), 5u);
    EXPECT_EQ(truck.zone->waitingCoinCount(), 5u);
    crowd_test::TestPawn leader = MakeLeader({0.0f, 1.0f, 10.0f});
    // The tag is what makes the leader's collider catch a flying coin. It is separate from the
    // shopper, who only sends the coins off.
    leader.object->SetTag(Coin::CONTROLLER_TAG);
    crowd_test::TestPawn shopper = MakePawn({3.0f, 1.0f, 10.0f}, PawnOptions{.controller = true});
    Frames(1);
    // One shopper's touch sends the whole burst.
    coins[0]->OnTriggerEnter(*shopper.object->GetComponent<engine::Collider>());
    // The touch empties the zone's waiting list as a whole, so the four coins nobody touched take
    // off as well.
    EXPECT_EQ(truck.zone->waitingCoinCount(), 0u);
    for (Coin* c : coins) EXPECT_TRUE(c->takingOff());
    // Long enough for every coin to pass from taking off to flying. Until then the leader's touch
    // would not catch it.
    StepSeconds(0.6, 1.0f / 60.0f);
    for (Coin* c : Coins()) EXPECT_TRUE(c->flyingToPlayer());
    // Caught once each, even if the leader's collider is reported twice.
    for (Coin* c : Coins()) {
        // The first call catches the coin and the second must change nothing: counted twice, five
        // coins would give 10 money. The coins are expected to be gone only after the next frame.
        c->OnTriggerEnter(*leader.object->GetComponent<engine::Collider>());
        c->OnTriggerEnter(*leader.object->GetComponent<engine::Collider>());
    }
    Frames(1);
    EXPECT_EQ(Money() - before, 5);
    EXPECT_TRUE(Coins().empty());
    EXPECT_EQ(PickupManager::Instance()->stats().coinsSpawned, 5);
    EXPECT_EQ(PickupManager::Instance()->stats().coinsCollected, 5);
    EXPECT_EQ(shot, 5);
    EXPECT_EQ(caught, 5);
}

TEST_F(DeliveryZoneTest, NoCoinsWithoutCoinsPerStackButTheLandingCounts) {
    // Set before the landing, since no burst may follow from it. The landing itself is still
    // counted.
    Config().m_coinsPerStack = 0;
    Settle();
    truck.zone->PulseBin(100, false);
    StepSeconds(0.3, 1.0f / 60.0f);
    EXPECT_TRUE(Coins().empty());
    EXPECT_EQ(truck.zone->DeliveryCount(), 1);
}

TEST_F(DeliveryZoneTest, ACoinOnTheFloorIgnoresTheLeaderAndAFlyingOneDoesNotRestartTakeOff) {
    Settle();
    truck.zone->PulseBin(100, false);
    StepSeconds(0.25, 1.0f / 60.0f);
    std::vector<Coin*> coins = Coins();
    ASSERT_EQ(coins.size(), 5u);
    // The leader's body is not tagged here, so flying coins hover at it uncaught.
    MakeLeader({0.0f, 1.0f, 10.0f});
    // A separate collider with the leader's tag, so the test can report a touch by the leader
    // without the leader's own body catching coins later on.
    engine::BoxCollider* controller = MakeZone("Pawn", Coin::CONTROLLER_TAG);
    crowd_test::TestPawn shopper = MakePawn({3.0f, 1.0f, 10.0f}, PawnOptions{.controller = true});
    Frames(1);
    coins[0]->OnTriggerEnter(*controller);
    coins[0]->OnTriggerExit(*controller);
    Frames(1);
    EXPECT_EQ(Coins().size(), 5u) << "a coin that is not flying is not caught";
    coins[0]->OnTriggerEnter(*shopper.object->GetComponent<engine::Collider>());
    StepSeconds(0.6, 1.0f / 60.0f);
    // coins[1] was never touched itself; it flies because the touch on coins[0] sent the whole
    // burst.
    ASSERT_TRUE(coins[1]->flyingToPlayer());
    // A second burst lands while the first flies; touching a flying coin must not send it.
    truck.zone->PulseBin(100, false);
    StepSeconds(0.25, 1.0f / 60.0f);
    EXPECT_EQ(truck.zone->waitingCoinCount(), 5u);
    // Five coins of the second burst are waiting now. If a flying coin still passed the touch on,
    // that number would drop to 0. The total of 10 is five flying and five waiting.
    coins[1]->OnTriggerEnter(*shopper.object->GetComponent<engine::Collider>());
    EXPECT_EQ(truck.zone->waitingCoinCount(), 5u);
    EXPECT_EQ(Coins().size(), 10u);
}

TEST_F(DeliveryZoneTest, TheTruckDrivesInTheFirstTimeTheZoneEmptiesAndOnlyThen) {
    auto reference = [this] {
        engine::GameObject* go = Make("Reach");
        go->SetLayer(engine::ProjectSettings::NameToLayer("CharacterReference"));
        // Far below the zone, so physics finds no overlap and the only enters and exits are the
        // ones the test calls by hand.
        go->transform().SetPosition({0.0f, -500.0f, 0.0f});
        auto* c = go->AddComponent<engine::SphereCollider>();
        c->SetIsTrigger(true);
        return c;
    };
    engine::SphereCollider* a = reference();
    engine::SphereCollider* b = reference();
    // On another layer, so it must not count: three enters give 2 people.
    engine::BoxCollider* other = MakeZone("Pawn");
    truck.zone->OnTriggerEnter(*a);
    truck.zone->OnTriggerEnter(*b);
    truck.zone->OnTriggerEnter(*other);
    EXPECT_EQ(truck.zone->NumberOfPeopleInTheDeliveryZone(), 2);
    truck.zone->OnTriggerExit(*a);
    EXPECT_EQ(truck.zone->NumberOfPeopleInTheDeliveryZone(), 1);
    // One person is still inside. Only the exit that takes the count from 1 to 0 starts the drive.
    EXPECT_FALSE(truck.zone->truckHasDrivenIn());
    truck.zone->OnTriggerExit(*b);
    EXPECT_EQ(truck.zone->NumberOfPeopleInTheDeliveryZone(), 0);
    EXPECT_TRUE(truck.zone->truckHasDrivenIn());
    Frames(2);
    EXPECT_EQ(truck.binAnimator->GetCurrentStateName(0), "drive into place");
    // Gives the first drive time to end, so that finding its state again after the second emptying
    // would mean a second drive.
    StepSeconds(2.0, 1.0f / 60.0f);
    truck.zone->OnTriggerEnter(*a);
    truck.zone->OnTriggerExit(*a);
    Frames(2);
    EXPECT_NE(truck.binAnimator->GetCurrentStateName(0), "drive into place") << "it drives in once";
}

TEST_F(DeliveryZoneTest, APileIsAsHighAsTheHigherOfItsOwnAndTheConfiguredHeight) {
    struct Case {
        int local, configured, expected;
    };
    // The larger number wins: 12 against 8 gives 12, and 0 against 3 gives 3. With both at 0 there
    // is no pile, and the loops over the stacks have nothing to check.
    for (const Case& c : {Case{12, 8, 12}, Case{0, 3, 3}, Case{0, 0, 0}}) {
        SCOPED_TRACE(c.expected);
        Config().m_pileHeight = c.configured;
        Config().m_stackSpawnDelay = 0.05f;
        Config().m_stackOffset = 0.12f;
        // Awake is held back so that the template and the local height are in place before the
        // component wakes. The height is read straight after activation.
        world->SuspendAwake();
        engine::GameObject* go = Make("Pile");
        auto* pile = go->AddComponent<CashPileController>();
        pile->m_stackTemplate = "Prefabs/Items/CashStack";
        pile->m_localMaxHeight = c.local;
        world->ResumeAwake();
        world->Activate(*go);
        EXPECT_EQ(pile->pileHeight(), c.expected);
        // One second plus two spawn delays more than the pile needs: 1.7 s for 12 stacks and 1.1 s
        // for none. The surplus would also reveal a stack too many.
        StepSeconds(1.0 + 0.05 * (c.expected + 2), 1.0f / 60.0f);
        EXPECT_EQ(static_cast<int>(pile->stackCount()), c.expected);
        for (size_t i = 0; i < pile->stackCount(); ++i) EXPECT_TRUE(pile->stack(i)->isKinematic());
        // Stacks stand as kinematic bodies until this call, which must release every one of them,
        // not just the top.
        pile->SetPileAsDynamic();
        for (size_t i = 0; i < pile->stackCount(); ++i) EXPECT_FALSE(pile->stack(i)->isKinematic());
    }
}

TEST_F(DeliveryZoneTest, AStageUnloadedWhileCoinsFlyLeavesNoCoinAndNoError) {
    Settle();
    truck.zone->PulseBin(100, false);
    StepSeconds(0.25, 1.0f / 60.0f);
    crowd_test::TestPawn shopper = MakePawn({3.0f, 1.0f, 10.0f}, PawnOptions{.controller = true});
    MakeLeader({0.0f, 1.0f, 10.0f});
    Frames(1);
    Coins()[0]->OnTriggerEnter(*shopper.object->GetComponent<engine::Collider>());
    // Five frames after the touch the coins are still on their way, so the truck goes while they
    // depend on it.
    Frames(5);
    world->Destroy(truck.object);
    // Leaves time for the coins to disappear and for any late step of their flight to run without
    // the truck and log an error.
    Frames(30);
    EXPECT_TRUE(Coins().empty());
    EXPECT_TRUE(engine::Log::Errors().empty());
}

}  // namespace
