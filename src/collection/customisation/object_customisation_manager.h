#pragma once
// Owns the customisation definitions (categories and items in display order, the
// progress-reward list) and the "ociid" inventory; buys items with the bank's money,
// unlocks them by advert, at random for a category price that rises with each use,
// or as progress rewards; equips them by the category's rules.
//
// The inventory is configured when the manager is established (not on its first
// tick), so scene variants and outfits built in the same frame already see the
// player's stored state.
#include <map>
#include <string>
#include <vector>

#include "collection/customisation/object_customisation_data.h"
#include "collection/inventory/item_inventory.h"
#include "collection/rewards/progress_rewardable.h"
#include "platform/core/field_table.h"
#include "platform/core/singleton_component.h"

class ObjectCustomisationManager : public engine::SingletonComponent<ObjectCustomisationManager>,
                                   public IProgressRewardable {
public:
    using Item = ObjectCustomisationItemData;
    using Category = ObjectCustomisationCategoryData;
    using ItemRef = engine::AssetRef<Item>;
    using CategoryRef = engine::AssetRef<Category>;

    static constexpr const char* OBJECT_CUSTOMISATION_INVENTORY_ID = "ociid";
    static constexpr int BACK_UP_COST = 500;
    static constexpr const char* RANDOM_UNLOCK_INDEX_KEY = "object_customisation_random_unlock_index";
    static constexpr const char* OLD_EQUIPPED_KEY = "zbgameplay_object_customisation_equipped_items";
    static constexpr const char* OLD_UNLOCKED_KEY = "zbgameplay_object_customisation_unlocked_items";

    // Editor fields; the item and category lists refuse duplicate ids.
    static void DescribeFields(engine::FieldTable<ObjectCustomisationManager>& t);

    bool m_useLocalData = true;
    std::vector<CategoryRef> m_categoryOrder;
    std::vector<ItemRef> m_itemsOrder;
    bool m_showDefaultItems = true;
    bool m_equipAsSingleCategory = false;
    std::vector<ItemRef> m_progressRewardList;

    // ---- queries ----
    std::vector<const Category*> Categories() const;
    const Category* TabToUse() const { return m_tabToUse; }
    void SetTabToUse(const Category* category, bool force) {
        m_tabToUse = category;
        m_forceTab = force;
    }
    bool ForceTab() const { return m_forceTab; }
    const Item* FindItem(const std::string& clientID) const;
    const Category* FindCategory(const std::string& clientID) const;
    bool IsClientIDValid(const std::string& clientID) const;
    int GetPrice(const std::string& clientID) const;
    bool IsVideoReward(const std::string& clientID) const;
    const ItemSprite* GetItemDisplayImage(const std::string& clientID) const;
    bool HasUnlocked(const std::string& clientID) const { return m_inventory.HasUnlockedItem(clientID); }
    bool IsItemMultiEquip(const Item& item) const { return item.category && item.category->multiEquipInSameCategory; }
    bool IsProgressReward(const Item& item) const;
    bool IsProgressRewardSkipped(const Item& item) const { return m_inventory.HasSkippedItem(item.clientID); }
    int GetIndexOfCategory(const Category* category) const;
    std::vector<const Item*> GetDataForCategory(const Category* category);
    std::vector<const Item*> GetLockedItems(const Category* category);
    std::vector<const Item*> GetEquippedItems() const;
    const std::vector<std::string>& GetEquippedItemsClientIDs() const { return m_inventory.GetEquippedItems(); }
    bool CanAfford(const std::string& clientID, bool includeRV) const;
    bool CanAffordAnyItem(bool includeRV) const;
    bool CanAffordItemInCategory(const Category* category, bool includeRV) const;
    // The category's next random-unlock price (its counter clamped into the price list).
    int RandomUnlockPrice(const Category& category) const;
    bool CanAffordRandomUnlock(const Category* category) const;
    bool CanAffordAnyRandomUnlock() const;
    const Item* FindMostExpensiveAffordableItem();
    std::map<const Category*, std::vector<const Item*>> GetRandomItems();
    int GetUnlockLevel(const Item& item) const;

    // ---- changes ----
    // The money is taken by the caller; the unlock's save makes both durable together.
    void PurchaseCustomisation(const Item& item, bool equip, int pricePaid = -1);
    void UnlockCustomisation(const Item& item, bool equip, int pricePaid = -1);
    void UnlockCustomisationWithClientID(const std::string& clientID, bool equip);
    void EquipCustomisation(const Item& item);
    void ToggleEquipped(const Item& item) { EquipCustomisation(item); }
    void SkipCustomisationWithClientID(const std::string& clientID);
    // Counts one more random unlock of the category.
    void IncrementRandomUnlockIndex(const Category& category);
    void SortList();

    // ---- IProgressRewardable ----
    bool HasUnlockedAllProgressRewardItems() override;
    const InventoryItemData* GetNextProgressRewardUnlock() override;
    void UnlockItemWithClientId(const std::string& clientID, bool equip) override {
        UnlockCustomisationWithClientID(clientID, equip);
    }
    void SkipItemWithClientId(const std::string& clientID) override { SkipCustomisationWithClientID(clientID); }
    std::vector<const InventoryItemData*> GetProgressRewardItems() override;
    bool HasUnlockedItem(const std::string& clientID) override { return HasUnlocked(clientID); }
    bool HasSkippedItem(const std::string& clientID) override { return m_inventory.HasSkippedItem(clientID); }

    ItemInventory& inventory() { return m_inventory; }
    const ItemInventory& inventory() const { return m_inventory; }
    const std::vector<const Item*>& knownItems() const { return m_rawListItems; }

protected:
    void Init() override;

private:
    void BuildSortedItems();
    void MigrateOlderData();
    void RefreshProgressRewardSkips();
    std::map<std::string, int> CategoryOrderMap() const;

    // Categories in order of their first item in m_itemsOrder, each with its items.
    std::vector<std::pair<const Category*, std::vector<const Item*>>> m_sortedItems;
    std::vector<const Category*> m_rawListCategories;
    std::vector<const Item*> m_rawListItems;
    const Category* m_tabToUse = nullptr;
    ItemInventory m_inventory;
    bool m_forceTab = false;
};
