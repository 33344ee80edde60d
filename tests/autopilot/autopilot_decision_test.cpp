// The autopilot's choice of goal, one situation at a time.
#include "autopilot/autopilot_decision.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

// A crowd of 12 shoppers with two hands each, mid-round, the truck 6 s away, goods left.
AutopilotSituation MidRound() {
    // Fields left out here, such as deliveryFinished, upgradeAffordable, upgradeVisited and
    // secondsToCoins, keep the defaults AutopilotSituation gives them. The first case runs on this
    // situation unchanged and expects Goods, so those defaults must not draw the leader to an
    // upgrade or to coins.
    AutopilotSituation s;
    s.timeLeft = 40.0f;
    s.secondsToTruck = 6.0f;
    // Farther than the 9 s that a case below expects to be too far, so a case that wants the
    // upgrade chosen has to lower this as well as set upgradeAffordable.
    s.secondsToUpgrade = 10.0f;
    // The occupiedHands values in the cases are picked against this total: 17 of 24 (0.708) counts
    // as full and 16 of 24 (0.667) does not. Changing the total moves both shares.
    s.totalHands = 24;
    s.occupiedHands = 4;
    s.hasGoods = true;
    return s;
}

// One row of the table. The row edits its own fresh copy of the mid-round situation, so it states
// just what differs from it and rows cannot affect one another.
struct Case {
    const char* name;
    // A plain function pointer, so the lambdas in the table must not capture anything.
    void (*change)(AutopilotSituation&);
    // The goal pursued before the decision. It matters: the unchanged situation gives Goods when
    // coming from None but stays Truck when coming from Truck.
    AutopilotGoal current;
    AutopilotGoal expected;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Case.
// Without it a failure would print the raw bytes of the struct.
void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

class DecideGoalTest : public ::testing::TestWithParam<Case> {};

TEST_P(DecideGoalTest, ChoosesTheGoal) {
    AutopilotSituation s = MidRound();
    GetParam().change(s);
    EXPECT_EQ(DecideGoal(s, GetParam().current), GetParam().expected) << GetParam().name;
}

// In each row the last two values are the current goal, then the expected one. Several rows come
// in pairs around a limit: 16 and 17 occupied hands, an upgrade 2 s and 9 s away, coins 2 s and 6
// s away.
INSTANTIATE_TEST_SUITE_P(
    Situations, DecideGoalTest,
    ::testing::Values(
        Case{"goods left, hands free: goods", [](AutopilotSituation&) {}, AutopilotGoal::None, AutopilotGoal::Goods},
        Case{"full carriers: truck", [](AutopilotSituation& s) { s.occupiedHands = 17; }, AutopilotGoal::Goods,
             AutopilotGoal::Truck},
        Case{"every hand full: truck", [](AutopilotSituation& s) { s.occupiedHands = 24; }, AutopilotGoal::Goods,
             AutopilotGoal::Truck},
        Case{"just under the full share: goods", [](AutopilotSituation& s) { s.occupiedHands = 16; },
             AutopilotGoal::Goods, AutopilotGoal::Goods},
        Case{"time short with goods in hand: truck",
             [](AutopilotSituation& s) {
                 s.timeLeft = 11.0f;  // 6 s of walk, padded, plus the margin is 11.8
             },
             AutopilotGoal::Goods, AutopilotGoal::Truck},
        Case{"time short with empty hands: goods still",
             [](AutopilotSituation& s) {
                 // Less than the 6 s walk to the truck, yet with nothing to hand over the clock
                 // alone does not send the leader there.
                 s.timeLeft = 5.0f;
                 s.occupiedHands = 0;
             },
             AutopilotGoal::Goods, AutopilotGoal::Goods},
        Case{"heading for the truck: stays until handed over", [](AutopilotSituation&) {}, AutopilotGoal::Truck,
             AutopilotGoal::Truck},
        Case{"handed over at the truck: back to the goods", [](AutopilotSituation& s) { s.deliveryFinished = true; },
             AutopilotGoal::Truck, AutopilotGoal::Goods},
        Case{"nothing carried any more: back to the goods", [](AutopilotSituation& s) { s.occupiedHands = 0; },
             AutopilotGoal::Truck, AutopilotGoal::Goods},
        Case{"full but nothing more is taken at the truck: goods",
             [](AutopilotSituation& s) {
                 // 20 of 24 hands is above the full share, so this row shows that a finished
                 // delivery outranks full hands.
                 s.occupiedHands = 20;
                 s.deliveryFinished = true;
             },
             AutopilotGoal::Truck, AutopilotGoal::Goods},
        Case{"no goods left: truck", [](AutopilotSituation& s) { s.hasGoods = false; }, AutopilotGoal::Goods,
             AutopilotGoal::Truck},
        Case{"no goods and no truck: nothing",
             [](AutopilotSituation& s) {
                 s.hasGoods = false;
                 // A negative time stands for having no truck to walk to.
                 s.secondsToTruck = -1.0f;
             },
             AutopilotGoal::Goods, AutopilotGoal::None},
        Case{"affordable upgrade nearby: upgrade",
             [](AutopilotSituation& s) {
                 s.upgradeAffordable = true;
                 s.secondsToUpgrade = 2.0f;
             },
             AutopilotGoal::Goods, AutopilotGoal::Upgrade},
        Case{"upgrade too far for a detour: goods",
             [](AutopilotSituation& s) {
                 s.upgradeAffordable = true;
                 s.secondsToUpgrade = 9.0f;
             },
             AutopilotGoal::Goods, AutopilotGoal::Goods},
        Case{"upgrade area already used: goods",
             [](AutopilotSituation& s) {
                 s.upgradeAffordable = true;
                 s.secondsToUpgrade = 2.0f;
                 // The current goal is Upgrade here, so the flag must also end a detour already
                 // under way, although the upgrade is still affordable and near.
                 s.upgradeVisited = true;
             },
             AutopilotGoal::Upgrade, AutopilotGoal::Goods},
        Case{"upgrade too late in the round: goods",
             [](AutopilotSituation& s) {
                 s.upgradeAffordable = true;
                 s.secondsToUpgrade = 2.0f;
                 // Too little time for the upgrade, but still well above the 11.8 s at which
                 // carried goods force the truck, so the answer is Goods.
                 s.timeLeft = 22.0f;
             },
             AutopilotGoal::Goods, AutopilotGoal::Goods},
        Case{"coins waiting a short walk away: coins", [](AutopilotSituation& s) { s.secondsToCoins = 2.0f; },
             AutopilotGoal::Goods, AutopilotGoal::Coins},
        Case{"coins too far: goods", [](AutopilotSituation& s) { s.secondsToCoins = 6.0f; }, AutopilotGoal::Goods,
             AutopilotGoal::Goods},
        Case{"full carriers go to the truck, not for coins",
             [](AutopilotSituation& s) {
                 // Nearer than the 2 s that wins in the coins case, so distance cannot be what
                 // rules the coins out.
                 s.secondsToCoins = 1.0f;
                 s.occupiedHands = 20;
             },
             AutopilotGoal::Goods, AutopilotGoal::Truck},
        Case{"full carriers beat an affordable upgrade",
             [](AutopilotSituation& s) {
                 s.upgradeAffordable = true;
                 s.secondsToUpgrade = 2.0f;
                 s.occupiedHands = 20;
             },
             AutopilotGoal::Goods, AutopilotGoal::Truck}));

// No row above expects Unstick from DecideGoal, but the goal still needs its name.
TEST(AutopilotGoalNameTest, NamesEveryGoalAsTheReportDoes) {
    EXPECT_EQ(AutopilotGoalName(AutopilotGoal::Goods), "goods");
    EXPECT_EQ(AutopilotGoalName(AutopilotGoal::Truck), "truck");
    EXPECT_EQ(AutopilotGoalName(AutopilotGoal::Upgrade), "upgrade");
    EXPECT_EQ(AutopilotGoalName(AutopilotGoal::Unstick), "unstick");
    EXPECT_EQ(AutopilotGoalName(AutopilotGoal::Coins), "coins");
    EXPECT_EQ(AutopilotGoalName(AutopilotGoal::None), "none");
}

}  // namespace
