/*
 * Ties one item to one button and keeps the button's look in step with the player's money and
 * inventory. Config has to supply an item first; until then, UpdateButton and OnButtonPressed do
 * nothing. After that the button refreshes itself while enabled, and UpdateButton records the
 * chosen state for shownState. The two random-selection calls only play animations, so the caller
 * has to do the actual unlocking.
 */
#pragma once
// One item button of the customisation screen: shows the item's state (equipped,
// equip, too expensive, advert-locked, progress reward, affordable) through its
// animator's named states, and buys, unlocks or equips the item when pressed.
#include <functional>
#include <string>

#include "collection/customisation/object_customisation_data.h"
#include "flow/events/subscription.h"
#include "platform/core/field_table.h"
#include "platform/core/object.h"
#include "platform/publisher/ui_animator.h"
#include "platform/ui/image.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"

class ObjectCustomisationUIItem : public engine::Component {
public:
    static constexpr const char* ANIM_EQUIPPED = "Equipped";
    static constexpr const char* ANIM_LOCKED = "Locked";
    static constexpr const char* ANIM_EQUIP = "Equip";
    static constexpr const char* ANIM_PURCHASE = "Purchase";
    static constexpr const char* ANIM_RVLOCKED = "RVLocked";
    static constexpr const char* ANIM_CANTAFFORD = "CantAfford";
    static constexpr const char* ANIM_LOCKEDNOPRICE = "LockedNoPrice";
    static constexpr const char* ANIM_PROGRESSREWARD = "ProgressReward";
    static constexpr const char* ANIM_HIGHLIGHTEDAVAILABLE = "HighlightedAvailable";
    static constexpr const char* ANIM_RANDOM_SELECTION_PICK_HINT = "RandomSelectionPickHint";
    static constexpr const char* ANIM_RANDOM_SELECTION_PICKED = "RandomSelectionPicked";

    static void DescribeFields(engine::FieldTable<ObjectCustomisationUIItem>& t);

    engine::Handle<engine::Image> m_icon;
    engine::Handle<engine::GameObject> m_lockedImage;
    // Despite its name this is a plain prefix: a space and the stage number are appended, as in
    // "STAGE 5".
    std::string m_unlockTextFormat = "STAGE";
    engine::Handle<engine::Text> m_lockedText;
    engine::Handle<engine::Text> m_price;
    engine::Handle<engine::Text> m_name;
    engine::Handle<engine::Button> m_mainButton;
    engine::Handle<engine::GameObject> m_videoRewardButton;
    engine::Handle<engine::UIAnimator> m_animator;
    std::string m_vfx;  // template spawned under m_vfxParent on unlock or equip
    engine::Handle<engine::GameObject> m_vfxParent;
    // Acts as a switch: any non-empty value stops Config from writing the price text.
    std::string m_priceFormat;

    void Config(const ObjectCustomisationItemData* item);
    void Config();
    virtual void UpdateButton();
    void OnButtonPressed();
    // The callback is handed to the animator, or runs immediately when the button has none, so a
    // sequence built on it does not stall.
    void PlayRandomSelectionPickHint(std::function<void()> callback = {});
    void PlayRandomSelectionPicked(std::function<void()> callback = {});

    const ObjectCustomisationItemData* CustomisationItemData() const { return m_customisationItemData; }
    engine::UIAnimator* Animator() const { return m_animator.get(); }
    // The state UpdateButton played last.
    const std::string& shownState() const { return m_shownState; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void OnMoneyChanged(int64_t money);
    void OnItemEquipped(const ObjectCustomisationItemData* item);
    void SpawnEffect();
    void Play(const char* state, std::function<void()> callback = {});

    // Borrowed and null until Config; the item data must outlive the button.
    const ObjectCustomisationItemData* m_customisationItemData = nullptr;
    std::string m_clientId;
    const ObjectCustomisationCategoryData* m_upgradeCategory = nullptr;
    std::string m_shownState;
    // Filled in OnEnable and emptied in OnDisable; the handlers are bound to this object, so it
    // must be empty before destruction.
    SubscriptionSet m_events;
};
