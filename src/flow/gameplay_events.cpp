/*
 * Turns plain static calls into raises: a sender names what happened, and the matching event's
 * handlers run inside that call, on the sender's thread. Control returns once the last handler has
 * finished, or early if one throws. A handler that sends another event completes that nested raise
 * before the remaining handlers of the first one run. With no subscribers a call does nothing.
 */
#include "flow/gameplay_events.h"

void GameplayEvents::SendGameStartedEvent() { GameStarted.Raise(); }
void GameplayEvents::SendGameOverEvent() { GameOver.Raise(); }
void GameplayEvents::SendLevelCompleteEvent() { LevelComplete.Raise(); }
void GameplayEvents::SendStageCompleteEvent() { StageComplete.Raise(); }
void GameplayEvents::SendRestartGameEvent() { RestartedGame.Raise(); }
// Repeats are not filtered: sending true twice notifies listeners twice.
void GameplayEvents::SendGamePaused(bool paused) { GamePaused.Raise(paused); }
void GameplayEvents::SendTimeOutEvent() { TimeOut.Raise(); }
void GameplayEvents::SendCrowdUpgradedEvent() { CrowdUpgraded.Raise(); }
// The pointer is forwarded without a null check or dereference, so the forward declaration is
// enough here.
void GameplayEvents::SendSpecialItemPickedEvent(SpecialItem* value) { SpecialItemPicked.Raise(value); }
void GameplayEvents::SendItemPickedEvent(Pickupable* value) { ItemPicked.Raise(value); }
void GameplayEvents::SendAllItemsPickedEvent() { AllItemsPicked.Raise(); }
void GameplayEvents::SendLeveloadedEvent() { Leveloaded.Raise(); }
void GameplayEvents::SendOpenFrontDoorsEvent() { OpenFrontDoors.Raise(); }
void GameplayEvents::SendEndSequenceTruckStartDrivingAwayEvent() { EndSequenceTruckStartDrivingAway.Raise(); }
void GameplayEvents::SendTallyFinishedEvent() { TallyFinished.Raise(); }
// Both arguments are ints, so swapping them still compiles; (250, 3) arrives as price 250, size 3.
void GameplayEvents::SendTallyElementShowedEvent(int price, int size) { TallyElementShowed.Raise(price, size); }
// Listeners receive a reference to the caller's string; one that needs the text after returning
// must copy it.
void GameplayEvents::SendShowFTUETextEvent(const std::string& text) { ShowFTUEText.Raise(text); }
void GameplayEvents::SendFTUEGoodJobMessageEvent() { FTUEGoodJobMessage.Raise(); }
void GameplayEvents::SendControllerNearTruck(const PawnData& pawnData) { ControllerNearTruck.Raise(pawnData); }
void GameplayEvents::SendControllerLeftTruck() { ControllerLeftTruck.Raise(); }
void GameplayEvents::SendAutoBankComplete() { AutoBankComplete.Raise(); }
void GameplayEvents::SendCanAfforUpgradeButtonEvent() { CanAfforUpgradeButton.Raise(); }
void GameplayEvents::SendUpgradedButtonEvent() { UpgradedButton.Raise(); }
void GameplayEvents::SendAudioAdPlaybackEvent(bool completed) { AudioAdPlayback.Raise(completed); }
void GameplayEvents::SendLevelGeneratedEvent() { LevelGeneratedEvent.Raise(); }
void GameplayEvents::SendPawnJoinedEvent() { PawnJoined.Raise(); }
void GameplayEvents::SendPawnFellEvent() { PawnFell.Raise(); }
void GameplayEvents::SendPawnBumpedEvent(float push) { PawnBumped.Raise(push); }
void GameplayEvents::SendItemGrabbedEvent(Pickupable* item) { ItemGrabbed.Raise(item); }
void GameplayEvents::SendItemLandedEvent(Pickupable* item) { ItemLanded.Raise(item); }
// One raise per burst: 5 coins call each listener once with 5.
void GameplayEvents::SendCoinsShotOutEvent(int coins) { CoinsShotOut.Raise(coins); }
void GameplayEvents::SendCoinCollectedEvent() { CoinCollected.Raise(); }
