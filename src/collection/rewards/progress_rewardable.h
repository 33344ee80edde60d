#pragma once
// A source of progress rewards: the collection whose items the rewards hand out
// one after another.
#include <string>
#include <vector>

struct InventoryItemData;

class IProgressRewardable {
public:
    virtual ~IProgressRewardable() = default;
    virtual bool HasUnlockedAllProgressRewardItems() = 0;
    // The next item the rewards would hand out; null when none is left.
    virtual const InventoryItemData* GetNextProgressRewardUnlock() = 0;
    virtual void UnlockItemWithClientId(const std::string& clientID, bool equip) = 0;
    virtual void SkipItemWithClientId(const std::string& clientID) = 0;
    // Every item the rewards hand out, in hand-out order (for showing the list).
    virtual std::vector<const InventoryItemData*> GetProgressRewardItems() { return {}; }
    // Whether the player already has the item, or passed it by.
    virtual bool HasUnlockedItem(const std::string& /*clientID*/) { return false; }
    virtual bool HasSkippedItem(const std::string& /*clientID*/) { return false; }
};
