/*
 * Fills one shop button from its item data and turns a press into an equip, a reward advert or a
 * purchase. Config stores the item and its id, and UpdateButton then derives the whole look from
 * the manager's current answers. The same refresh follows every press on a configured button,
 * every money change and every equip, so no lock or price state is cached here. The bank and equip
 * events are connected only between OnEnable and OnDisable.
 */
#include "collection/screen/object_customisation_ui_item.h"

#include "collection/customisation/object_customisation_events.h"
#include "collection/customisation/object_customisation_manager.h"
#include "economy/bank/base_bank.h"
#include "economy/number_format.h"
#include "platform/core/asset_builder.h"
#include "platform/core/game_object.h"
#include "services/facade/zembrik.h"

void ObjectCustomisationUIItem::DescribeFields(engine::FieldTable<ObjectCustomisationUIItem>& t) {
    using U = ObjectCustomisationUIItem;
    t.Field("m_icon", &U::m_icon)
        .Field("m_lockedImage", &U::m_lockedImage)
        .Field("m_unlockTextFormat", &U::m_unlockTextFormat)
        .Field("m_lockedText", &U::m_lockedText)
        .Field("m_price", &U::m_price)
        .Field("m_name", &U::m_name)
        .Field("m_mainButton", &U::m_mainButton)
        .Field("m_videoRewardButton", &U::m_videoRewardButton)
        .Field("m_animator", &U::m_animator)
        .Field("m_vfx", &U::m_vfx)
        .Field("m_vfxParent", &U::m_vfxParent)
        .Field("m_priceFormat", &U::m_priceFormat);
}

void ObjectCustomisationUIItem::Config(const ObjectCustomisationItemData* item) {
    m_customisationItemData = item;
    Config();
}

void ObjectCustomisationUIItem::Config() {
    const ObjectCustomisationItemData* item = m_customisationItemData;
    if (!item) return;
    m_clientId = item->clientID;
    m_upgradeCategory = item->category.get();
    item->displayImage.ApplyTo(m_icon.get());
    if (engine::Text* name = m_name.get()) name->SetText(item->displayName);
    // A non-empty m_priceFormat leaves the label's own text untouched. When it is empty, a price
    // of 1500 reads "$1,500".
    if (m_priceFormat.empty()) {
        if (engine::Text* price = m_price.get())
            price->SetText(ZBGameplay::NumberFormat::Substitute(
                "${0}", ZBGameplay::NumberFormat::Format(static_cast<int64_t>(item->price), "#,##0")));
    }
    UpdateButton();
    // This counts one offer per Config call, not per item, so configuring the same locked advert
    // item again counts it again. UpdateButton stays out of the count because it runs far more
    // often.
    if (!ObjectCustomisationManager::Instance()->HasUnlocked(m_clientId) && item->isRewardVideo) {
        Zembrik::IncreaseRewardAdOfferedCount();
    }
}

void ObjectCustomisationUIItem::UpdateButton() {
    const ObjectCustomisationItemData* item = m_customisationItemData;
    if (!item) return;
    ObjectCustomisationManager* manager = ObjectCustomisationManager::Instance();
    const bool unlocked = manager->HasUnlocked(m_clientId);
    // An item is advert-locked either by its own data or because the inventory has it recorded as
    // skipped.
    const bool adLocked = item->isRewardVideo || manager->inventory().HasSkippedItem(m_clientId);
    const bool affordable = manager->CanAfford(m_clientId, true);
    const bool worn = manager->inventory().HasEquippedItem(m_clientId);
    const bool multi = manager->IsItemMultiEquip(*item);
    const bool progress = manager->IsProgressReward(*item);
    const bool locked = !unlocked;

    bool interactable = unlocked || affordable || multi;
    // This overrides the line above: a locked random-unlock item stays unpressable even when its
    // price is affordable, because it is won through the screen's random button. A locked progress
    // item waits for its stage unless an advert can open it.
    if (locked && (item->isRandomUnlock || (progress && !adLocked))) interactable = false;
    if (engine::Button* button = m_mainButton.get()) button->SetInteractable(interactable);

    if (engine::GameObject* badge = m_videoRewardButton.get()) badge->SetActive(adLocked && locked);
    // A progress reward still to come shows the stage it comes at instead of a price.
    const bool showsLevel = locked && progress && !adLocked;
    if (engine::Text* price = m_price.get()) {
        price->gameObject().SetActive(locked && !adLocked && !item->isRandomUnlock && !showsLevel);
    }
    if (engine::GameObject* lock = m_lockedImage.get()) lock->SetActive(locked);

    // The first matching case wins. Both unlocked cases come first, so the later ones describe
    // locked items only, and the initial value remains for a locked item that is affordable and
    // neither advert-locked nor a progress reward.
    const char* state = ANIM_HIGHLIGHTEDAVAILABLE;
    if (unlocked && worn) {
        state = ANIM_EQUIPPED;
    } else if (unlocked) {
        state = ANIM_EQUIP;
    } else if (progress && !adLocked) {
        state = ANIM_PROGRESSREWARD;
    } else if (!affordable) {
        state = ANIM_CANTAFFORD;
    } else if (adLocked) {
        state = ANIM_RVLOCKED;
    }
    Play(state);
    m_shownState = state;

    if (engine::Text* level = m_lockedText.get()) {
        // The manager's level is shown one higher: a level of 4 with the default prefix gives
        // "STAGE 5". The text is written even while the label is hidden.
        level->SetText(m_unlockTextFormat + " " + std::to_string(manager->GetUnlockLevel(*item) + 1));
        level->gameObject().SetActive(showsLevel);
    }
}

// Without an animator the callback runs at once, so a caller waiting for the animation to end
// still continues.
void ObjectCustomisationUIItem::Play(const char* state, std::function<void()> callback) {
    if (engine::UIAnimator* animator = m_animator.get()) {
        animator->PlayAnimation(state, std::move(callback));
    } else if (callback) {
        callback();
    }
}

// The pressed event goes out before the outcome is known, so it also covers a purchase the bank
// refuses. Ownership is tested first, which keeps an owned item from being charged or advertised
// again.
void ObjectCustomisationUIItem::OnButtonPressed() {
    const ObjectCustomisationItemData* item = m_customisationItemData;
    if (!item) return;
    ObjectCustomisationEvents::SendObjectCustomisationButtonPressed();
    ObjectCustomisationManager* manager = ObjectCustomisationManager::Instance();
    if (manager->HasUnlocked(m_clientId)) {
        SpawnEffect();
        manager->EquipCustomisation(*item);
    } else if (item->isRewardVideo) {
        // The callback may run after this button is destroyed, so it holds a handle and checks it.
        // The item is captured as a plain pointer and has to outlive the advert.
        engine::Handle<ObjectCustomisationUIItem> self(this);
        Zembrik::ShowRewardAd(ObjectCustomisationAdLocations::UNLOCK_ITEM, [self, item] {
            ObjectCustomisationUIItem* button = self.get();
            if (!button) return;
            button->SpawnEffect();
            ObjectCustomisationManager::Instance()->UnlockCustomisation(*item, true);
            // The refresh at the end of OnButtonPressed may already have run before the reward
            // arrives, so the new state is shown from here.
            button->UpdateButton();
        });
    } else if (ZBGameplay::BaseBank::Instance()->Purchase(item->price, item->clientID)) {
        // No save runs between taking the money and the unlock's save, so both reach
        // the disk in the same transaction.
        SpawnEffect();
        Play(ANIM_PURCHASE);
        manager->PurchaseCustomisation(*item, true);
    }
    UpdateButton();
}

void ObjectCustomisationUIItem::PlayRandomSelectionPickHint(std::function<void()> callback) {
    Play(ANIM_RANDOM_SELECTION_PICK_HINT, std::move(callback));
}

void ObjectCustomisationUIItem::PlayRandomSelectionPicked(std::function<void()> callback) {
    Play(ANIM_RANDOM_SELECTION_PICKED, std::move(callback));
}

// An empty template means no effect. With no m_vfxParent the effect is spawned under the button
// itself.
void ObjectCustomisationUIItem::SpawnEffect() {
    if (m_vfx.empty()) return;
    engine::GameObject* parent = m_vfxParent.get();
    engine::Instantiate(m_vfx, parent ? &parent->transform() : &transform());
}

void ObjectCustomisationUIItem::OnEnable() {
    // The set doubles as the "already connected" flag, which prevents a second pair of
    // subscriptions and double refreshes.
    if (m_events.empty()) {
        m_events += ZBGameplay::BaseBank::MoneyValueChanged.Connect(
            LongDelegate::Bind<&ObjectCustomisationUIItem::OnMoneyChanged>(this));
        m_events += ObjectCustomisationEvents::ItemEquipped.Connect(
            CustomisationItemDelegate::Bind<&ObjectCustomisationUIItem::OnItemEquipped>(this));
    }
    // Events were missed while the button was disabled, so its look is recomputed. A button
    // enabled before Config has no item to show yet.
    if (m_customisationItemData) UpdateButton();
}

void ObjectCustomisationUIItem::OnDisable() { m_events.reset(); }
void ObjectCustomisationUIItem::OnDestroy() { m_events.reset(); }
void ObjectCustomisationUIItem::OnMoneyChanged(int64_t) { UpdateButton(); }
// The equipped item is ignored: each button asks again whether its own item is worn, so one that
// has just lost its place updates too.
void ObjectCustomisationUIItem::OnItemEquipped(const ObjectCustomisationItemData*) { UpdateButton(); }
