#pragma once
// The state of one collection's items, by client id: unlocked (in unlock order),
// equipped (several at once), skipped and seen (both may repeat an id). Each list is
// stored under the inventory's id as sub-key, so inventories live side by side; every
// change except RemoveFromSeenItems is written and saved at once.
//
// The inventory knows ids only. Ids that no definition names any more (an item
// dropped by an update) stay in the lists and on disk untouched; the managers that
// own the definitions skip them, so a later update that brings the item back finds
// the player's unlock.
#include <string>
#include <string_view>
#include <vector>

#include "collection/inventory/inventory_item_data.h"
#include "flow/events/delegate.h"

using InventoryItemDelegate = Delegate<void(const std::string& clientID, const std::string& inventoryID)>;

class ItemInventory {
public:
    static constexpr const char* UNLOCKED_KEY = "unlocked_items";
    static constexpr const char* EQUIPPED_KEY = "equiped_items";
    static constexpr const char* SKIPPED_KEY = "skipped_items";
    static constexpr const char* SEEN_KEY = "seen_cosmetics";
    static constexpr const char* CURRENT_COSMETIC_KEY = "current_cosmetic";

    // Shared by every inventory; the second argument names the one that raised it.
    static inline constinit MulticastEvent<InventoryItemDelegate> ItemEquipped;
    static inline constinit MulticastEvent<InventoryItemDelegate> ItemUnEquipped;
    static inline constinit MulticastEvent<InventoryItemDelegate> ItemUnlocked;
    static inline constinit MulticastEvent<InventoryItemDelegate> ItemSkipped;

    // Loads the lists of inventoryID; on the very first run the defaults are unlocked,
    // equipped and seen; when nothing at all is equipped they are equipped again.
    void ConfigureSystem(const std::vector<const InventoryItemData*>& defaultItems, const std::string& inventoryID);
    void ConfigureSystem(const InventoryItemData& defaultItem, const std::string& inventoryID);
    void ConfigureSystem(const std::vector<std::string>& defaultIds, const std::string& inventoryID);
    bool configured() const { return m_configured; }

    void UnlockItem(const std::string& clientID);
    void Equip(const std::string& clientID);
    void UnEquip(const std::string& clientID);
    void UnEquipAll();
    void LockItemWithClientId(const std::string& clientID);
    void SkipItemWithClientID(const std::string& clientID);
    void ClearSkippedItems();
    // Not saved until the next saving operation.
    void RemoveFromSeenItems(const std::string& clientID);

    bool HasUnlockedItem(std::string_view clientID) const { return Contains(m_unlockedItems, clientID); }
    bool HasEquippedItem(std::string_view clientID) const { return Contains(m_equippedItems, clientID); }
    bool HasSkippedItem(std::string_view clientID) const { return Contains(m_skippedItems, clientID); }
    int NumberOfItemsUnlocked() const { return static_cast<int>(m_unlockedItems.size()); }
    int NumberOfCosmeticsSkipped() const { return static_cast<int>(m_skippedItems.size()); }
    int GetSeenItemsCount() const { return static_cast<int>(m_seenItems.size()); }
    int NumberOfItemsEquipped() const { return static_cast<int>(m_equippedItems.size()); }

    const std::vector<std::string>& GetUnlockedItems() const { return m_unlockedItems; }
    const std::vector<std::string>& GetEquippedItems() const { return m_equippedItems; }
    const std::vector<std::string>& GetSkippedItems() const { return m_skippedItems; }
    const std::vector<std::string>& GetSeenItems() const { return m_seenItems; }
    const std::string& inventoryId() const { return m_inventoryId; }

    // Writes the four lists and makes them durable (with every other pending write).
    void Save();

private:
    static bool Contains(const std::vector<std::string>& list, std::string_view id);

    std::string m_inventoryId;
    std::vector<std::string> m_unlockedItems;
    std::vector<std::string> m_skippedItems;
    std::vector<std::string> m_seenItems;
    std::vector<std::string> m_equippedItems;
    bool m_configured = false;
};
