#pragma once
// What the autopilot goes for next, from what it can see of the round. Kept apart
// from the sensing and the steering so the rules can be read (and tested) on their own:
//
//  1. carrying goods and the time left would not get them to the truck with a margin:
//     the truck (time short);
//  2. the crowd's hands are nearly all full: the truck, and it stays the goal until the
//     goods are handed over (nothing is carried any more, or the truck takes no more);
//  3. coins lie on the floor a short walk away: over them, so a shopper touches one and
//     they all fly to the leader;
//  4. an upgrade can be paid for, the area is near enough and the round long enough
//     for the detour: the upgrade area (once per round);
//  5. goods the crowd can carry are left: the best cluster of them;
//  6. otherwise the truck: deliver what is carried, gather the coins.
#include <cstdint>
#include <string_view>

enum class AutopilotGoal : uint8_t { None, Goods, Truck, Upgrade, Unstick, Coins };

std::string_view AutopilotGoalName(AutopilotGoal goal);

struct AutopilotSituation {
    float timeLeft = -1.0f;          // seconds of the round; below 0 when the round has no timer
    float secondsToTruck = -1.0f;    // estimated walk to the truck's zone; below 0 without a truck
    float secondsToUpgrade = -1.0f;  // walk to the upgrade area; below 0 without one
    float secondsToCoins = -1.0f;    // walk to the nearest coins waiting on the floor; below 0 for none
    int totalHands = 0;              // the crowd's hands, the leader's left out
    int occupiedHands = 0;
    bool hasGoods = false;           // a cluster of goods the crowd can carry is left
    bool upgradeAffordable = false;  // the bank can pay for an upgrade the policy wants
    bool upgradeVisited = false;     // the area was used this round already
    bool deliveryFinished = false;   // at the truck, nothing more is handed over
};

struct AutopilotTuning {
    float fullHandsFraction = 0.7f;     // this share of hands full sends the crowd to the truck
    float truckTimeFactor = 1.3f;       // the walk to the truck, padded for the crowd behind
    float truckTimeMargin = 4.0f;       // seconds kept for the handing over
    float maxUpgradeDetour = 6.0f;      // seconds of walk to the area at most
    float maxCoinDetour = 4.0f;         // seconds of walk to waiting coins at most
    float minTimeAfterUpgrade = 20.0f;  // seconds of round the detour must leave
};

// The goal for this situation; current is the goal being followed, so a full crowd
// keeps heading for the truck until it has handed its goods over.
AutopilotGoal DecideGoal(const AutopilotSituation& s, AutopilotGoal current, const AutopilotTuning& tuning = {});
