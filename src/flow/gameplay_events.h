#pragma once
// The round's static publish/subscribe hub: the parts of a round announce what
// happened here and listen for each other without holding references.
//
// Naming. Each event is a static MulticastEvent member named after the event; a
// listener connects with the member's Connect and keeps the token in a SubscriptionSet,
// and the raise operation is the static Send... function:
//
//   m_events += GameplayEvents::GameStarted.Connect(BasicDelegate::Bind<&FlockAIController::OnGameStarted>(this));
//   GameplayEvents::SendGameStartedEvent();
//   m_events.reset();  // in OnDestroy
//
// A listener subscribes when it is created or enabled and unsubscribes with the same
// target and method when it is destroyed: the lists are static and outlive scenes, so
// a listener that forgets would be called after its death. Nothing is queued: a
// listener that subscribes after a raise never sees it.
//
// The three hooks ShowUpgrade, Speed and Capacity are plain handler fields without a
// raise operation, changed with Add/Remove on the main thread only; a raiser calls
//   if (GameplayEvents::Speed) GameplayEvents::Speed(value);
#include <cstdint>
#include <string>

#include "flow/events/delegate.h"

class Pickupable;
class SpecialItem;
struct PawnData;

using BasicDelegate = Delegate<void()>;
using BoolDelegate = Delegate<void(bool boolean)>;
using IntDelegate = Delegate<void(int integer)>;
using IntIntDelegate = Delegate<void(int integerA, int integerB)>;
using FloatDelegate = Delegate<void(float floatValue)>;
using LongDelegate = Delegate<void(int64_t longInteger)>;
using StringDelegate = Delegate<void(const std::string& text)>;
using ItemDelegate = Delegate<void(Pickupable* item)>;
using SpecialItemDelegate = Delegate<void(SpecialItem* specialItem)>;
using PawnDataDelegate = Delegate<void(const PawnData& pawnData)>;

class GameplayEvents {
public:
    GameplayEvents() = delete;

    // A round: started, timed out, paused or resumed, completed, lost, restarted.
    static inline constinit MulticastEvent<BasicDelegate> GameStarted;
    static inline constinit MulticastEvent<BasicDelegate> TimeOut;
    static inline constinit MulticastEvent<BoolDelegate> GamePaused;  // paused
    static inline constinit MulticastEvent<BasicDelegate> StageComplete;
    static inline constinit MulticastEvent<BasicDelegate> LevelComplete;
    static inline constinit MulticastEvent<BasicDelegate> GameOver;
    static inline constinit MulticastEvent<BasicDelegate> RestartedGame;
    static inline constinit MulticastEvent<BasicDelegate> CrowdUpgraded;

    // Goods and the truck.
    static inline constinit MulticastEvent<ItemDelegate> ItemPicked;
    static inline constinit MulticastEvent<BasicDelegate> AllItemsPicked;
    static inline constinit MulticastEvent<SpecialItemDelegate> SpecialItemPicked;
    static inline constinit MulticastEvent<PawnDataDelegate> ControllerNearTruck;
    static inline constinit MulticastEvent<BasicDelegate> ControllerLeftTruck;
    static inline constinit MulticastEvent<StringDelegate> ShowFTUEText;

    // Level set pieces, adverts and the end of a level.
    static inline constinit MulticastEvent<BasicDelegate> OpenFrontDoors;
    static inline constinit MulticastEvent<BasicDelegate> Leveloaded;
    static inline constinit MulticastEvent<BasicDelegate> EndSequenceTruckStartDrivingAway;
    static inline constinit MulticastEvent<BasicDelegate> AutoBankComplete;
    static inline constinit MulticastEvent<BoolDelegate> AudioAdPlayback;  // completed
    static inline constinit MulticastEvent<BasicDelegate> LevelGeneratedEvent;
    static inline constinit MulticastEvent<BasicDelegate> TallyFinished;
    static inline constinit MulticastEvent<IntIntDelegate> TallyElementShowed;  // price, size
    static inline constinit MulticastEvent<BasicDelegate> FTUEGoodJobMessage;
    static inline constinit MulticastEvent<BasicDelegate> CanAfforUpgradeButton;
    static inline constinit MulticastEvent<BasicDelegate> UpgradedButton;

    // What a player hears: the moments of a round that have a sound (the game's sound
    // player listens). Raised where they happen; a bump carries the push that caused it.
    static inline constinit MulticastEvent<BasicDelegate> PawnJoined;
    static inline constinit MulticastEvent<BasicDelegate> PawnFell;
    static inline constinit MulticastEvent<FloatDelegate> PawnBumped;  // push, world units
    static inline constinit MulticastEvent<ItemDelegate> ItemGrabbed;
    static inline constinit MulticastEvent<ItemDelegate> ItemLanded;
    static inline constinit MulticastEvent<IntDelegate> CoinsShotOut;  // coins in the burst
    static inline constinit MulticastEvent<BasicDelegate> CoinCollected;

    // Public hooks.
    static inline constinit MulticastAction<bool> ShowUpgrade;
    static inline constinit MulticastAction<float> Speed;
    static inline constinit MulticastAction<int> Capacity;

    static void SendGameStartedEvent();
    static void SendGameOverEvent();
    static void SendLevelCompleteEvent();
    static void SendStageCompleteEvent();
    static void SendRestartGameEvent();
    static void SendGamePaused(bool paused);
    static void SendTimeOutEvent();
    static void SendCrowdUpgradedEvent();
    static void SendSpecialItemPickedEvent(SpecialItem* value);
    static void SendItemPickedEvent(Pickupable* value);
    static void SendAllItemsPickedEvent();
    static void SendLeveloadedEvent();
    static void SendOpenFrontDoorsEvent();
    static void SendEndSequenceTruckStartDrivingAwayEvent();
    static void SendTallyFinishedEvent();
    static void SendTallyElementShowedEvent(int price, int size);
    static void SendShowFTUETextEvent(const std::string& text);
    static void SendFTUEGoodJobMessageEvent();
    static void SendControllerNearTruck(const PawnData& pawnData);
    static void SendControllerLeftTruck();
    static void SendAutoBankComplete();
    static void SendCanAfforUpgradeButtonEvent();
    static void SendUpgradedButtonEvent();
    static void SendAudioAdPlaybackEvent(bool completed);
    static void SendLevelGeneratedEvent();
    static void SendPawnJoinedEvent();
    static void SendPawnFellEvent();
    static void SendPawnBumpedEvent(float push);
    static void SendItemGrabbedEvent(Pickupable* item);
    static void SendItemLandedEvent(Pickupable* item);
    static void SendCoinsShotOutEvent(int coins);
    static void SendCoinCollectedEvent();
};
