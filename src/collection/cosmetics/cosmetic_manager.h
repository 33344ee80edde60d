#pragma once
// The leader's looks: definitions in unlock order, an inventory under an editor-set
// id, and the rule for cycling to the next unlocked look. Exactly one look is worn
// (the first equipped id); the default look is unlocked and worn on the first run.
// Also the fallback source of progress rewards (it hands none out itself).
#include <map>
#include <string>
#include <vector>

#include "collection/cosmetics/cosmetic_data.h"
#include "collection/inventory/item_inventory.h"
#include "collection/rewards/progress_rewardable.h"
#include "platform/core/asset_ref.h"
#include "platform/core/field_table.h"
#include "platform/core/singleton_component.h"

class CosmeticManager : public engine::SingletonComponent<CosmeticManager>, public IProgressRewardable {
public:
    using CosmeticRef = engine::AssetRef<CosmeticData>;

    static void DescribeFields(engine::FieldTable<CosmeticManager>& t);

    std::string m_subKey = "cosmetics";
    std::vector<CosmeticRef> m_cosmetics;
    std::vector<engine::AssetRef<CosmeticDataPurchasable>> m_purchasableCosmetics;
    CosmeticRef m_defaultCosmetic;
    std::vector<CosmeticRef> m_VIPCosmetics;

    const std::vector<const CosmeticData*>& GetAllCosmetics() const { return m_list; }
    std::vector<const CosmeticData*> GetAllCosmeticsInGame(bool onlyIncludeUnlocked = false) const;
    const CosmeticData* GetCosmeticFromClientID(const std::string& clientID) const;
    // Requires a worn look (the default guarantees one once configured).
    const CosmeticData* GetEquippedCosmetic() const;
    const CosmeticData* GetNextCosmetic() const { return GetCosmeticFromClientID(GetNextCosmeticID()); }
    const CosmeticData* GetNextSkippableCosmetic() const { return GetNextCosmetic(); }
    std::string GetNextCosmeticID() const;
    std::string ClientIDFromUnlockedIndex(int index, bool onlyIncludeUnlocked = false) const;
    std::string ClientIDFromUnlockedSkipIndex(int index, bool onlyIncludeUnlocked = false) const;
    int GetIndexBasedOnCurrentEquipped(bool onlyIncludeUnlocked = false) const;
    int GetIndexBasedOnSkippableEquipped(bool onlyIncludeUnlocked = false) const;
    int NumberOfUnlocks() const;
    int NumberOfCosmetics() const;
    bool HasUnlockedCosmetic(const std::string& id) const { return m_itemInventory.HasUnlockedItem(id); }
    bool HasSkippedCosmetic(const std::string& id) const { return m_itemInventory.HasSkippedItem(id); }
    bool IsClientIDValid(const std::string& clientID) const;
    bool HasUnlockedAllItemsInCosmeticOrder() const;
    const CosmeticData* GetNextUnlock(bool /*ignoreAnyItemWithProgress*/ = false) const { return nullptr; }
    // The first look in unlock order that is still locked; null when all are unlocked.
    const CosmeticData* FirstLockedCosmetic() const;

    void EquipCosmetic(const std::string& clientID);
    void CycleForwardsThroughCosmetics();
    void UnlockCosmeticWithClientID(const std::string& clientID, bool equip);
    void SkipCosmeticWithClientID(const std::string& clientID);
    void LockCosmeticWithClientId(const std::string& clientID) { m_itemInventory.LockItemWithClientId(clientID); }

    bool HasUnlockedAllProgressRewardItems() override { return HasUnlockedAllItemsInCosmeticOrder(); }
    const InventoryItemData* GetNextProgressRewardUnlock() override { return nullptr; }
    void UnlockItemWithClientId(const std::string& clientID, bool) override {
        UnlockCosmeticWithClientID(clientID, false);
    }
    void SkipItemWithClientId(const std::string& clientID) override { SkipCosmeticWithClientID(clientID); }

    // The price SetupPurchasableCosmetics gave a purchasable look (its own price otherwise).
    int PurchasablePrice(const std::string& clientID) const;

    ItemInventory& inventory() { return m_itemInventory; }
    const ItemInventory& inventory() const { return m_itemInventory; }

protected:
    void Init() override;
    void SetupCosmetics(const std::vector<std::string>& unlockOrder);
    void SetupPurchasableCosmetics(const std::vector<std::string>& ids, const std::vector<int>& prices);

private:
    void RefreshSeen();
    std::vector<const CosmeticData*> Skippable(bool onlyIncludeUnlocked) const;
    static int IndexOf(const std::vector<const CosmeticData*>& list, const CosmeticData* c);

    std::vector<const CosmeticData*> m_list;  // m_cosmetics resolved
    std::vector<const CosmeticData*> m_allCosmetics;
    ItemInventory m_itemInventory;
    std::map<std::string, int> m_purchasablePrices;
};
