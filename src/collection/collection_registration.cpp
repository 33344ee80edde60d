/*
 * Publishes the collection's component types, and the press handlers some of them expose, under
 * text names in the engine's component registry. A single function does the work in two steps:
 * first it registers the types, then it registers handlers on types already named in the first
 * step. Each string repeats the C++ name of the class or method it stands for, so the two have to
 * change together.
 */
#include "collection/collection_registration.h"

#include "collection/cosmetics/cosmetic_button.h"
#include "collection/cosmetics/cosmetic_manager.h"
#include "collection/customisation/object_customisation_controller.h"
#include "collection/customisation/object_customisation_manager.h"
#include "collection/outfit/crowd_outfitter.h"
#include "collection/rewards/pop_up_progress_reward.h"
#include "collection/rewards/progress_reward_manager.h"
#include "collection/rewards/stage_complete_reward_offer.h"
#include "collection/screen/object_customisation_screen.h"
#include "collection/screen/object_customisation_ui_item.h"
#include "platform/core/component_registry.h"

void RegisterCollectionComponents() {
    auto& registry = engine::ComponentRegistry::Get();
    // The compiler checks the template argument but not the text beside it. A renamed class still
    // builds with its old string, and whatever looks the component up by name keeps seeing the old
    // one.
    registry.Register<ObjectCustomisationManager>("ObjectCustomisationManager");
    registry.Register<ObjectCustomisationController>("ObjectCustomisationController");
    registry.Register<ObjectCustomisationItem>("ObjectCustomisationItem");
    registry.Register<CosmeticManager>("CosmeticManager");
    registry.Register<CosmeticButton>("CosmeticButton");
    registry.Register<PopUpCosmeticUnlock>("PopUpCosmeticUnlock");
    registry.Register<LevelCompleteCosmeticAward>("LevelCompleteCosmeticAward");
    registry.Register<ProgressRewardManager>("ProgressRewardManager");
    registry.Register<PopUpProgressReward>("PopUpProgressReward");
    registry.Register<ProgressRewardItem>("ProgressRewardItem");
    registry.Register<ProgressRewardItemAudio>("ProgressRewardItemAudio");
    registry.Register<ProgressRewardListView>("ProgressRewardListView");
    registry.Register<PrizeBoxKeyCell>("PrizeBoxKeyCell");
    registry.Register<StageCompleteRewardOffer>("StageCompleteRewardOffer");
    registry.Register<ObjectCustomisationScreen>("ObjectCustomisationScreen");
    registry.Register<ObjectCustomisationUIItem>("ObjectCustomisationUIItem");
    registry.Register<ObjectCustomisationCategoryUIItem>("ObjectCustomisationCategoryUIItem");
    registry.Register<TabNotificationAlert>("TabNotificationAlert");
    registry.Register<StartScreenNotificationAlert>("StartScreenNotificationAlert");
    registry.Register<ShopButton>("ShopButton");
    registry.Register<CrowdOutfitter>("CrowdOutfitter");
    registry.Register<PawnOutfit>("PawnOutfit");

    // Handlers are registered per type, so a handler name only has to be unique within its class.
    // A type may have several, as PopUpProgressReward does for its two answers.
    registry.Method<ShopButton>("OnPress", &ShopButton::OnPress);
    registry.Method<ObjectCustomisationScreen>("OnBackPressed", &ObjectCustomisationScreen::OnBackPressed);
    registry.Method<ObjectCustomisationScreen>("UnlockRandomPressed", &ObjectCustomisationScreen::UnlockRandomPressed);
    registry.Method<ObjectCustomisationUIItem>("OnButtonPressed", &ObjectCustomisationUIItem::OnButtonPressed);
    // The text follows the method's spelling letter for letter, so a lookup by name has to use
    // this same spelling.
    registry.Method<CosmeticButton>("OnCosmticButtonPressed", &CosmeticButton::OnCosmticButtonPressed);
    registry.Method<PopUpCosmeticUnlock>("OnCloseButtonPressed", &PopUpCosmeticUnlock::OnCloseButtonPressed);
    registry.Method<PopUpProgressReward>("OnTakePressed", &PopUpProgressReward::OnTakePressed);
    registry.Method<PopUpProgressReward>("OnNoThanksPressed", &PopUpProgressReward::OnNoThanksPressed);
}
