/*
 * Keeps four id lists for one inventory in memory and mirrors them to storage under the
 * inventory's id. ConfigureSystem has to run first, because it sets the sub-key that the loads and
 * Save use; its overloads reduce their input to ids and end in the one that takes strings. After
 * that, the changing methods check the unlocked and equipped lists, edit the vectors and call
 * Save, which rewrites all four lists. Unlocking, equipping, unequipping and skipping also raise a
 * shared event with the inventory's id.
 */
#include "collection/inventory/item_inventory.h"

#include <algorithm>

#include "services/facade/zembrik.h"

namespace {

// Removes one occurrence at most: a seen list of a, b, a loses its first a and still contains a.
// An id that isn't there changes nothing.
void EraseFirst(std::vector<std::string>& list, std::string_view id) {
    auto it = std::find(list.begin(), list.end(), id);
    if (it != list.end()) list.erase(it);
}

}  // namespace

// An empty id is never found, even if a list holds one, so Equip and UnEquip turn an empty id away
// through this check.
bool ItemInventory::Contains(const std::vector<std::string>& list, std::string_view id) {
    if (id.empty()) return false;
    return std::find(list.begin(), list.end(), id) != list.end();
}

void ItemInventory::ConfigureSystem(const std::vector<const InventoryItemData*>& defaultItems,
                                    const std::string& inventoryID) {
    std::vector<std::string> ids;
    ids.reserve(defaultItems.size());
    for (const InventoryItemData* item : defaultItems) {
        // Null entries are dropped, so a default without a definition adds no id.
        if (item) ids.push_back(item->clientID);
    }
    ConfigureSystem(ids, inventoryID);
}

void ItemInventory::ConfigureSystem(const InventoryItemData& defaultItem, const std::string& inventoryID) {
    ConfigureSystem(std::vector<std::string>{defaultItem.clientID}, inventoryID);
}

void ItemInventory::ConfigureSystem(const std::vector<std::string>& defaultIds, const std::string& inventoryID) {
    m_inventoryId = inventoryID;
    m_seenItems = Zembrik::GetList<std::string>(SEEN_KEY, m_inventoryId);
    m_equippedItems = Zembrik::GetList<std::string>(EQUIPPED_KEY, m_inventoryId);
    m_skippedItems = Zembrik::GetList<std::string>(SKIPPED_KEY, m_inventoryId);
    m_unlockedItems = Zembrik::GetList<std::string>(UNLOCKED_KEY, m_inventoryId);
    m_configured = true;

    // Older versions kept one worn item in a string of its own.
    const std::string current = Zembrik::GetString(CURRENT_COSMETIC_KEY, "", m_inventoryId);
    // The lists must be loaded by now: Equip refuses an id that isn't in the unlocked list.
    // Deleting the old key afterwards makes this a one-time step.
    if (!current.empty()) {
        Equip(current);
        engine::Orvane::Core().DeleteKey(CURRENT_COSMETIC_KEY, m_inventoryId);
    }

    if (!m_unlockedItems.empty() && m_equippedItems.empty()) {
        m_equippedItems.insert(m_equippedItems.end(), defaultIds.begin(), defaultIds.end());
    } else if (m_unlockedItems.empty()) {
        // An empty unlocked list marks a first run. With one default "a", the unlocked, equipped
        // and seen lists each gain "a"; no unlock or equip event is raised for it.
        for (const std::string& id : defaultIds) {
            m_unlockedItems.push_back(id);
            m_equippedItems.push_back(id);
            m_seenItems.push_back(id);
        }
    }
    Save();
}

void ItemInventory::Save() {
    Zembrik::SetList<std::string>(UNLOCKED_KEY, m_unlockedItems, m_inventoryId);
    Zembrik::SetList<std::string>(EQUIPPED_KEY, m_equippedItems, m_inventoryId);
    Zembrik::SetList<std::string>(SKIPPED_KEY, m_skippedItems, m_inventoryId);
    Zembrik::SetList<std::string>(SEEN_KEY, m_seenItems, m_inventoryId);
    Zembrik::Save();
}

void ItemInventory::UnlockItem(const std::string& clientID) {
    if (clientID.empty() || HasUnlockedItem(clientID)) return;
    m_unlockedItems.push_back(clientID);
    m_seenItems.push_back(clientID);
    // Listeners run before the write here but already find the item in the unlocked list; Equip
    // and UnEquip save first and raise afterwards.
    ItemUnlocked.Raise(clientID, m_inventoryId);
    Save();
}

void ItemInventory::Equip(const std::string& clientID) {
    if (!HasUnlockedItem(clientID) || HasEquippedItem(clientID)) return;
    m_equippedItems.push_back(clientID);
    Save();
    ItemEquipped.Raise(clientID, m_inventoryId);
}

void ItemInventory::UnEquip(const std::string& clientID) {
    if (!HasUnlockedItem(clientID) || !HasEquippedItem(clientID)) return;
    EraseFirst(m_equippedItems, clientID);
    Save();
    ItemUnEquipped.Raise(clientID, m_inventoryId);
}

void ItemInventory::UnEquipAll() {
    // Clears the list without raising ItemUnEquipped for the items taken off.
    m_equippedItems.clear();
    Save();
}

void ItemInventory::LockItemWithClientId(const std::string& clientID) {
    if (!HasUnlockedItem(clientID)) return;
    EraseFirst(m_unlockedItems, clientID);
    Save();
}

void ItemInventory::SkipItemWithClientID(const std::string& clientID) {
    if (!clientID.empty() && !HasUnlockedItem(clientID)) {
        // Repeated skips of one id add it again, so the skipped count is a count of skips and not
        // of distinct items.
        m_skippedItems.push_back(clientID);
        m_seenItems.push_back(clientID);
        ItemSkipped.Raise(clientID, m_inventoryId);
    }
    Save();
}

void ItemInventory::ClearSkippedItems() {
    m_skippedItems.clear();
    Save();
}

void ItemInventory::RemoveFromSeenItems(const std::string& clientID) { EraseFirst(m_seenItems, clientID); }
