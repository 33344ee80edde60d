/*
 * Lets senders announce item, category and screen changes without knowing who listens. Each Send
 * function forwards its argument unchanged to Raise on the matching event. Nothing is checked on
 * the way, so a handler gets exactly the pointer or flag that the sender passed.
 */
#pragma once
// The static event hub between the customisation manager, the scene variants and
// the customisation screen. Handlers subscribe and unsubscribe with the same target.
#include "flow/events/delegate.h"

// The delegates only pass pointers, so forward declarations are enough and including this header
// does not pull in the definitions.
struct ObjectCustomisationItemData;
struct ObjectCustomisationCategoryData;

using CustomisationItemDelegate = Delegate<void(const ObjectCustomisationItemData* item)>;
using CustomisationCategoryDelegate = Delegate<void(const ObjectCustomisationCategoryData* category)>;
using CustomisationShownDelegate = Delegate<void(bool shown)>;
using CustomisationButtonDelegate = Delegate<void()>;

class ObjectCustomisationEvents {
public:
    ObjectCustomisationEvents() = delete;

    // Being inline, each event is one object shared by every source file that includes the header.
    // Being constinit, it is initialised before any dynamic initialiser runs, so a subscription
    // made from a static constructor finds it ready.
    static inline constinit MulticastEvent<CustomisationItemDelegate> ItemPurchased;
    static inline constinit MulticastEvent<CustomisationItemDelegate> ItemEquipped;
    static inline constinit MulticastEvent<CustomisationCategoryDelegate> CategorySelected;
    static inline constinit MulticastEvent<CustomisationShownDelegate> ObjectCustomisationScreenShown;
    static inline constinit MulticastEvent<CustomisationButtonDelegate> ObjectCustomisationButtonPressed;

    static void SendItemPurchased(const ObjectCustomisationItemData* item) { ItemPurchased.Raise(item); }
    static void SendItemEquipped(const ObjectCustomisationItemData* item) { ItemEquipped.Raise(item); }
    static void SendCategorySelected(const ObjectCustomisationCategoryData* category) {
        CategorySelected.Raise(category);
    }
    static void SendObjectCustomisationScreenShown(bool shown) { ObjectCustomisationScreenShown.Raise(shown); }
    static void SendObjectCustomisationButtonPressed() { ObjectCustomisationButtonPressed.Raise(); }
};

class ObjectCustomisationAdLocations {
public:
    static constexpr const char* UNLOCK_ITEM = "reward_cosmetic";
};
