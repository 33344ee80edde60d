/*
 * Turns a snapshot of the round into one goal through a chain of tests where the first match wins,
 * so their order is the priority. No state is kept here: the caller passes the followed goal back
 * in, and that alone keeps a half-emptied crowd at the truck.
 */
#include "autopilot/autopilot_decision.h"

std::string_view AutopilotGoalName(AutopilotGoal goal) {
    switch (goal) {
        case AutopilotGoal::None: return "none";
        case AutopilotGoal::Goods: return "goods";
        case AutopilotGoal::Truck: return "truck";
        case AutopilotGoal::Upgrade: return "upgrade";
        case AutopilotGoal::Unstick: return "unstick";
        case AutopilotGoal::Coins: return "coins";
    }
    return "none";
}

AutopilotGoal DecideGoal(const AutopilotSituation& s, AutopilotGoal current, const AutopilotTuning& tuning) {
    const bool carrying = s.occupiedHands > 0;
    const bool hasTruck = s.secondsToTruck >= 0.0f;
    // With the default tuning a 10 second walk gives 10 * 1.3 + 4 = 17, so a carrying crowd turns
    // back at 17 seconds left.
    if (hasTruck && carrying && s.timeLeft >= 0.0f &&
        s.timeLeft <= s.secondsToTruck * tuning.truckTimeFactor + tuning.truckTimeMargin) {
        return AutopilotGoal::Truck;
    }
    const bool full = s.totalHands > 0 && static_cast<float>(s.occupiedHands) >=
                                              tuning.fullHandsFraction * static_cast<float>(s.totalHands);
    if (hasTruck && carrying && !s.deliveryFinished && (full || current == AutopilotGoal::Truck)) {
        return AutopilotGoal::Truck;
    }
    if (s.secondsToCoins >= 0.0f && s.secondsToCoins <= tuning.maxCoinDetour) return AutopilotGoal::Coins;
    // The walk counts twice, there and back: 5 seconds away needs 5 * 2 + 20 = 30 seconds left.
    if (s.upgradeAffordable && !s.upgradeVisited && s.secondsToUpgrade >= 0.0f &&
        s.secondsToUpgrade <= tuning.maxUpgradeDetour &&
        (s.timeLeft < 0.0f || s.timeLeft >= s.secondsToUpgrade * 2.0f + tuning.minTimeAfterUpgrade)) {
        return AutopilotGoal::Upgrade;
    }
    if (s.hasGoods) return AutopilotGoal::Goods;
    return hasTruck ? AutopilotGoal::Truck : AutopilotGoal::None;
}
