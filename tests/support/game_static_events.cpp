// Every process-wide event of the game, in one table: a listener left on any of them
// after a test outlived its world. Add a new static event here when you add it.
#include "collection/customisation/object_customisation_events.h"
#include "collection/inventory/item_inventory.h"
#include "collection/rewards/progress_reward_manager.h"
#include "crowd/control/touch_area.h"
#include "economy/bank/base_bank.h"
#include "economy/experience/experience_manager.h"
#include "economy/resources/resources_manager.h"
#include "economy/score/score_manager.h"
#include "economy/upgrades/upgrade_manager.h"
#include "flow/gameplay_events.h"
#include "services/http/http_requester.h"
#include "support/invariants.h"

namespace testing_support {

// Builds one table entry from a static event. The # operator turns the argument into its own
// spelling, so AISLEMOB_EVENT(GameplayEvents::GameOver) is named "GameplayEvents::GameOver", the
// text BrokenInvariants prints. The lambda needs no capture because the event has static storage,
// and it asks for the count when it is called, not when the table is built.
#define AISLEMOB_EVENT(event)                          \
    StaticEvent {                                      \
#event, [] { return event.SubscriberCount(); } \
    }
// The same entry for members that give their count through size() instead of SubscriberCount().
// Both macros end in a StaticEvent with the same call signature, so BrokenInvariants can walk the
// table without knowing which kind it reads.
#define AISLEMOB_ACTION(action)               \
    StaticEvent {                             \
#action, [] { return action.size(); } \
    }

// BrokenInvariants reads this table after the engine's and turns a non-zero count into one line,
// in table order. With two listeners left on GameplayEvents::GameOver, the entry returns 2 and the
// line reads "GameplayEvents::GameOver still has 2 listener(s)".
const std::vector<StaticEvent>& GameStaticEvents() {
    // Built on the first call and kept until the program ends, so the check after a later test
    // reuses it. That works because an entry stores a way to ask for the count, not the count
    // itself; plain numbers here would stay frozen at the first call.
    static const std::vector<StaticEvent> events = {
        AISLEMOB_EVENT(GameplayEvents::GameStarted),
        AISLEMOB_EVENT(GameplayEvents::TimeOut),
        AISLEMOB_EVENT(GameplayEvents::GamePaused),
        AISLEMOB_EVENT(GameplayEvents::StageComplete),
        AISLEMOB_EVENT(GameplayEvents::LevelComplete),
        AISLEMOB_EVENT(GameplayEvents::GameOver),
        AISLEMOB_EVENT(GameplayEvents::RestartedGame),
        AISLEMOB_EVENT(GameplayEvents::CrowdUpgraded),
        AISLEMOB_EVENT(GameplayEvents::ItemPicked),
        AISLEMOB_EVENT(GameplayEvents::AllItemsPicked),
        AISLEMOB_EVENT(GameplayEvents::SpecialItemPicked),
        AISLEMOB_EVENT(GameplayEvents::ControllerNearTruck),
        AISLEMOB_EVENT(GameplayEvents::ControllerLeftTruck),
        AISLEMOB_EVENT(GameplayEvents::ShowFTUEText),
        AISLEMOB_EVENT(GameplayEvents::OpenFrontDoors),
        AISLEMOB_EVENT(GameplayEvents::Leveloaded),
        AISLEMOB_EVENT(GameplayEvents::EndSequenceTruckStartDrivingAway),
        AISLEMOB_EVENT(GameplayEvents::AutoBankComplete),
        AISLEMOB_EVENT(GameplayEvents::AudioAdPlayback),
        AISLEMOB_EVENT(GameplayEvents::LevelGeneratedEvent),
        AISLEMOB_EVENT(GameplayEvents::TallyFinished),
        AISLEMOB_EVENT(GameplayEvents::TallyElementShowed),
        AISLEMOB_EVENT(GameplayEvents::FTUEGoodJobMessage),
        AISLEMOB_EVENT(GameplayEvents::CanAfforUpgradeButton),
        AISLEMOB_EVENT(GameplayEvents::UpgradedButton),
        AISLEMOB_EVENT(GameplayEvents::PawnJoined),
        AISLEMOB_EVENT(GameplayEvents::PawnFell),
        AISLEMOB_EVENT(GameplayEvents::PawnBumped),
        AISLEMOB_EVENT(GameplayEvents::ItemGrabbed),
        AISLEMOB_EVENT(GameplayEvents::ItemLanded),
        AISLEMOB_EVENT(GameplayEvents::CoinsShotOut),
        AISLEMOB_EVENT(GameplayEvents::CoinCollected),
        AISLEMOB_EVENT(ObjectCustomisationEvents::ItemPurchased),
        AISLEMOB_EVENT(ObjectCustomisationEvents::ItemEquipped),
        AISLEMOB_EVENT(ObjectCustomisationEvents::CategorySelected),
        AISLEMOB_EVENT(ObjectCustomisationEvents::ObjectCustomisationScreenShown),
        AISLEMOB_EVENT(ObjectCustomisationEvents::ObjectCustomisationButtonPressed),
        AISLEMOB_EVENT(ProgressRewardManager::ItemFillStartedEvent),
        AISLEMOB_EVENT(ProgressRewardManager::ItemFillEndedEvent),
        AISLEMOB_EVENT(ProgressRewardManager::ItemAtTargetPercent),
        AISLEMOB_EVENT(ItemInventory::ItemEquipped),
        AISLEMOB_EVENT(ItemInventory::ItemUnEquipped),
        AISLEMOB_EVENT(ItemInventory::ItemUnlocked),
        AISLEMOB_EVENT(ItemInventory::ItemSkipped),
        AISLEMOB_ACTION(GameplayEvents::ShowUpgrade),
        AISLEMOB_ACTION(GameplayEvents::Speed),
        AISLEMOB_ACTION(GameplayEvents::Capacity),
        AISLEMOB_EVENT(ZBGameplay::TouchArea::Input),
        AISLEMOB_EVENT(ZBGameplay::BaseBank::MoneyValueChanged),
        AISLEMOB_EVENT(ZBGameplay::UpgradeManager::UpgradeUpgraded),
        AISLEMOB_EVENT(ZBGameplay::UpgradeManager::Configured),
        AISLEMOB_EVENT(ZBGameplay::ResourcesManager::ResourceValueChanged),
        AISLEMOB_EVENT(ZBGameplay::ScoreManager::ScoreChanged),
        AISLEMOB_EVENT(ZBGameplay::ScoreManager::PlacementChanged),
        AISLEMOB_EVENT(ZBGameplay::ExperienceManager::XPChanged),
        AISLEMOB_EVENT(ZBGameplay::ExperienceManager::LevelUp),
        AISLEMOB_EVENT(HTTPRequester::HTTPResponseReceived),
        AISLEMOB_EVENT(HTTPRequester::HTTPErrorReceived),
    };
    // Returned by reference because BrokenInvariants takes the address of this table and of the
    // engine's to loop over both. The static vector outlives that loop, so the pointers stay
    // valid.
    return events;
}

#undef AISLEMOB_EVENT
#undef AISLEMOB_ACTION

}  // namespace testing_support
