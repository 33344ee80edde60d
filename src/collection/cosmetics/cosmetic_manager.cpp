/*
 * Keeps the ordered list of looks and answers which is worn, which comes next and which are still
 * locked. The list holds only definitions; unlocked, equipped, skipped and seen state lives in the
 * inventory, keyed by client id. Init has to run first, because it fills the list and configures
 * the inventory. SetupCosmetics then replaces the list and SetupPurchasableCosmetics appends to
 * it, so calling them the other way round would drop the appended looks.
 */
#include "collection/cosmetics/cosmetic_manager.h"

#include <algorithm>

#include "platform/core/log.h"

void CosmeticManager::DescribeFields(engine::FieldTable<CosmeticManager>& t) {
    using C = CosmeticManager;
    t.Field("m_subKey", &C::m_subKey)
        .Field("m_cosmetics", &C::m_cosmetics)
        .Field("m_purchasableCosmetics", &C::m_purchasableCosmetics)
        .Field("m_defaultCosmetic", &C::m_defaultCosmetic)
        .Field("m_VIPCosmetics", &C::m_VIPCosmetics);
}

void CosmeticManager::Init() {
    m_list.clear();
    for (const CosmeticRef& c : m_cosmetics) {
        // Unset references are dropped here, which is why later loops over the list use its
        // entries without a null check.
        if (c) m_list.push_back(c.get());
    }
    // This full copy stays untouched when SetupCosmetics narrows or reorders m_list, so the order
    // can be set again from the complete set.
    m_allCosmetics = m_list;
    if (m_defaultCosmetic) {
        m_itemInventory.ConfigureSystem(*m_defaultCosmetic, m_subKey);
    } else {
        m_itemInventory.ConfigureSystem(std::vector<std::string>{}, m_subKey);
    }
}

// Compares pointers, not client ids, so two definitions sharing an id count as different looks. A
// missing look gives -1.
int CosmeticManager::IndexOf(const std::vector<const CosmeticData*>& list, const CosmeticData* c) {
    auto it = std::find(list.begin(), list.end(), c);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

std::vector<const CosmeticData*> CosmeticManager::GetAllCosmeticsInGame(bool onlyIncludeUnlocked) const {
    std::vector<const CosmeticData*> out;
    for (const CosmeticData* c : m_list) {
        if (!onlyIncludeUnlocked || HasUnlockedCosmetic(c->clientID)) out.push_back(c);
    }
    if (onlyIncludeUnlocked) {
        // VIP looks join the unlocked list without an inventory check, at its end and only if not
        // already there. The full list is returned without this step.
        for (const CosmeticRef& vip : m_VIPCosmetics) {
            if (vip && IndexOf(out, vip.get()) < 0) out.push_back(vip.get());
        }
    }
    return out;
}

std::vector<const CosmeticData*> CosmeticManager::Skippable(bool onlyIncludeUnlocked) const {
    std::vector<const CosmeticData*> out;
    for (const CosmeticData* c : m_list) {
        // Skipped looks stay in this list beside the unlocked ones, so its indexes differ from
        // those of GetAllCosmeticsInGame and the two must not be mixed.
        if (!onlyIncludeUnlocked || HasUnlockedCosmetic(c->clientID) || HasSkippedCosmetic(c->clientID))
            out.push_back(c);
    }
    return out;
}

const CosmeticData* CosmeticManager::GetCosmeticFromClientID(const std::string& clientID) const {
    for (const CosmeticData* c : m_list) {
        if (c->clientID == clientID) return c;
    }
    // An unknown id falls back to the default look, so a result does not prove that the id exists;
    // use IsClientIDValid for that. The result is null only when no default is set.
    return m_defaultCosmetic.get();
}

const CosmeticData* CosmeticManager::GetEquippedCosmetic() const {
    const auto& equipped = m_itemInventory.GetEquippedItems();
    return equipped.empty() ? m_defaultCosmetic.get() : GetCosmeticFromClientID(equipped.front());
}

std::string CosmeticManager::ClientIDFromUnlockedIndex(int index, bool onlyIncludeUnlocked) const {
    const auto list = GetAllCosmeticsInGame(onlyIncludeUnlocked);
    if (list.empty()) return {};
    // An index out of range means the first entry instead of an error, and GetNextCosmeticID
    // relies on this to wrap around.
    if (index < 0 || index >= static_cast<int>(list.size())) index = 0;
    return list[static_cast<size_t>(index)]->clientID;
}

std::string CosmeticManager::ClientIDFromUnlockedSkipIndex(int index, bool onlyIncludeUnlocked) const {
    // Unlike ClientIDFromUnlockedIndex, this does not wrap: an index outside the list makes at()
    // throw std::out_of_range, and so does a negative one after the cast.
    return Skippable(onlyIncludeUnlocked).at(static_cast<size_t>(index))->clientID;
}

int CosmeticManager::GetIndexBasedOnCurrentEquipped(bool onlyIncludeUnlocked) const {
    return IndexOf(GetAllCosmeticsInGame(onlyIncludeUnlocked), GetEquippedCosmetic());
}

int CosmeticManager::GetIndexBasedOnSkippableEquipped(bool onlyIncludeUnlocked) const {
    return IndexOf(Skippable(onlyIncludeUnlocked), GetEquippedCosmetic());
}

std::string CosmeticManager::GetNextCosmeticID() const {
    const int n = static_cast<int>(m_list.size());
    const int worn = GetIndexBasedOnCurrentEquipped(true);
    // The limit here is the full list, while the index is into the unlocked looks, so the wrap
    // often happens in ClientIDFromUnlockedIndex. With 5 looks, 2 unlocked and the second worn,
    // next is 2, which is past the unlocked list and becomes 0. A worn look that is not found
    // gives -1 and so also starts at 0.
    const int next = worn + 1 > n - 1 ? 0 : worn + 1;
    return ClientIDFromUnlockedIndex(next, true);
}

int CosmeticManager::NumberOfUnlocks() const {
    // The inventory counts ids without regard to this list, so the cap keeps the figure from
    // exceeding the number of looks listed.
    return std::min(m_itemInventory.NumberOfItemsUnlocked(), static_cast<int>(m_list.size()));
}

// One less than the list size, but at least 1: 5 looks give 4, and 1 or none gives 1.
int CosmeticManager::NumberOfCosmetics() const { return std::max(static_cast<int>(m_list.size()) - 1, 1); }

bool CosmeticManager::IsClientIDValid(const std::string& clientID) const {
    if (clientID.empty()) return false;
    return std::any_of(m_list.begin(), m_list.end(),
                       [&clientID](const CosmeticData* c) { return c->clientID == clientID; });
}

bool CosmeticManager::HasUnlockedAllItemsInCosmeticOrder() const {
    return std::all_of(m_list.begin(), m_list.end(), [this](const CosmeticData* c) {
        if (HasUnlockedCosmetic(c->clientID)) return true;
        // A locked look does not hold this back if it is one of the purchasable ones, matched by
        // id. An empty list counts as all unlocked.
        return std::any_of(m_purchasableCosmetics.begin(), m_purchasableCosmetics.end(),
                           [c](const auto& p) { return p && p->clientID == c->clientID; });
    });
}

const CosmeticData* CosmeticManager::FirstLockedCosmetic() const {
    for (const CosmeticData* c : m_list) {
        if (!HasUnlockedCosmetic(c->clientID)) return c;
    }
    return nullptr;
}

void CosmeticManager::EquipCosmetic(const std::string& clientID) {
    // Taking everything off first keeps to one worn look, which matters because
    // GetEquippedCosmetic reads only the first equipped id.
    m_itemInventory.UnEquipAll();
    m_itemInventory.Equip(clientID);
}

void CosmeticManager::CycleForwardsThroughCosmetics() { m_itemInventory.Equip(GetNextCosmeticID()); }

void CosmeticManager::UnlockCosmeticWithClientID(const std::string& clientID, bool /*equip*/) {
    // Validity is checked against the current m_list, so a look that SetupCosmetics left out is
    // refused, with an error logged and nothing changed.
    if (!IsClientIDValid(clientID)) {
        engine::Log::Error(clientID + "  is not a valid unlock id");
        return;
    }
    m_itemInventory.UnlockItem(clientID);
    // A won look is worn at once, whatever the caller asked.
    EquipCosmetic(clientID);
    RefreshSeen();
}

void CosmeticManager::SkipCosmeticWithClientID(const std::string& clientID) {
    if (!IsClientIDValid(clientID)) {
        engine::Log::Error(clientID + "  is not a valid client id to skip");
        return;
    }
    m_itemInventory.SkipItemWithClientID(clientID);
    RefreshSeen();
}

void CosmeticManager::RefreshSeen() {
    // Acts only when the seen count equals the list size, which ends a round. Skipped looks then
    // lose their seen mark and can come up again, while the others keep theirs. The loop has to
    // run before the skipped marks are cleared, since it uses them to choose.
    if (m_itemInventory.GetSeenItemsCount() != static_cast<int>(m_list.size())) return;
    for (const CosmeticData* c : m_list) {
        if (HasSkippedCosmetic(c->clientID)) m_itemInventory.RemoveFromSeenItems(c->clientID);
    }
    m_itemInventory.ClearSkippedItems();
}

void CosmeticManager::SetupCosmetics(const std::vector<std::string>& unlockOrder) {
    std::vector<const CosmeticData*> list;
    // The caller's ids set the order. Ids without a definition are ignored, and a repeated id adds
    // nothing the second time.
    for (const std::string& id : unlockOrder) {
        for (const CosmeticData* c : m_allCosmetics) {
            if (c->clientID == id && IndexOf(list, c) < 0) list.push_back(c);
        }
    }
    for (const CosmeticRef& vip : m_VIPCosmetics) {
        if (vip) list.push_back(vip.get());
    }
    // Looks already unlocked but absent from the order are kept at the end, so a new order does
    // not take them from the player. Locked ones outside the order drop out, apart from VIP looks.
    for (const CosmeticData* c : m_allCosmetics) {
        if (HasUnlockedCosmetic(c->clientID) && IndexOf(list, c) < 0) list.push_back(c);
    }
    m_list = std::move(list);
}

void CosmeticManager::SetupPurchasableCosmetics(const std::vector<std::string>& ids, const std::vector<int>& prices) {
    std::vector<const CosmeticData*> collected;
    for (const std::string& id : ids) {
        for (size_t j = 0; j < m_purchasableCosmetics.size(); ++j) {
            const auto& p = m_purchasableCosmetics[j];
            if (!p || p->clientID != id || IndexOf(collected, p.get()) >= 0) continue;
            // Prices come from the caller; the shared definition stays as loaded.
            if (j < prices.size()) m_purchasablePrices[p->clientID] = prices[j];
            collected.push_back(p.get());
        }
    }
    m_list.insert(m_list.end(), collected.begin(), collected.end());
}

int CosmeticManager::PurchasablePrice(const std::string& clientID) const {
    // An override wins even when it is 0, because presence is tested and not the value. An unknown
    // id also gives 0, the same as a free look.
    if (auto it = m_purchasablePrices.find(clientID); it != m_purchasablePrices.end()) return it->second;
    for (const auto& p : m_purchasableCosmetics) {
        if (p && p->clientID == clientID) return p->price;
    }
    return 0;
}
