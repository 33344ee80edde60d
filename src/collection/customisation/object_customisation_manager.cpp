/*
 * Turns the configured category and item lists into lookup lists and per-category groups, and
 * applies unlock, equip and skip requests to the inventory. Init must run first: FindItem reads
 * m_rawListItems and the category queries read m_sortedItems, both of which are empty until then.
 * Purchases pass through PurchaseCustomisation, UnlockCustomisation and
 * UnlockCustomisationWithClientID, each adding one step around the next. Price questions go to the
 * bank, but no money is deducted here. Random-unlock counters are stored per category, outside the
 * inventory.
 */
#include "collection/customisation/object_customisation_manager.h"

#include <algorithm>
#include <set>

#include "collection/cosmetics/shop_cosmetic_analytics.h"
#include "collection/customisation/object_customisation_events.h"
#include "collection/rewards/progress_reward_manager.h"
#include "economy/bank/base_bank.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "services/facade/zembrik.h"

namespace {

using Item = ObjectCustomisationItemData;
using Category = ObjectCustomisationCategoryData;

// Reads a list of asset references and refuses two entries with the same id: stored
// lists name items by id, so a duplicate would make two items one.
template <class T>
engine::FieldTable<ObjectCustomisationManager>::Reader UniqueIdList(
    std::vector<engine::AssetRef<T>> ObjectCustomisationManager::*member) {
    return [member](ObjectCustomisationManager& m, const engine::AssetNode& n, engine::LoadContext& ctx) {
        // The entries are read into a local list and moved to the member only after the id check,
        // so a refused list leaves the member unchanged.
        std::vector<engine::AssetRef<T>> list;
        if (!engine::FieldCodec<std::vector<engine::AssetRef<T>>>::Read(n, list, ctx)) return false;
        // Remembers the index at which each id first appeared, so that the message can give the
        // asset paths of both entries.
        std::map<std::string, size_t> seen;
        // A copy of the name, because ctx.field is overwritten with the exact position: a repeat
        // at index 2 of m_itemsOrder is reported as "m_itemsOrder[2].clientID".
        const std::string field = ctx.field;
        for (size_t i = 0; i < list.size(); ++i) {
            // Empty references are let through, which is why the loops over these lists test each
            // entry before using it.
            if (!list[i]) continue;
            auto [it, fresh] = seen.emplace(list[i]->clientID, i);
            if (fresh) continue;
            ctx.field = field + "[" + std::to_string(i) + "].clientID";
            return ctx.Fail("duplicate id '" + list[i]->clientID + "' (" + list[i].path() + ", already used by " +
                            list[it->second].path() + ")");
        }
        m.*member = std::move(list);
        return true;
    };
}

}  // namespace

// The category and item lists go through UniqueIdList. The progress-reward list is a plain field,
// so it has no duplicate check here and may repeat items that are also in m_itemsOrder.
void ObjectCustomisationManager::DescribeFields(engine::FieldTable<ObjectCustomisationManager>& t) {
    using M = ObjectCustomisationManager;
    t.Field("m_useLocalData", &M::m_useLocalData)
        .Custom("m_categoryOrder", UniqueIdList(&M::m_categoryOrder))
        .Custom("m_itemsOrder", UniqueIdList(&M::m_itemsOrder))
        .Field("m_showDefaultItems", &M::m_showDefaultItems)
        .Field("m_equipAsSingleCategory", &M::m_equipAsSingleCategory)
        .Field("m_progressRewardList", &M::m_progressRewardList);
}

// The order matters: MigrateOlderData walks m_rawListCategories and writes to the inventory, so
// the raw lists must be filled and ConfigureSystem called before it. The lists are cleared first,
// so a second run does not double their entries.
void ObjectCustomisationManager::Init() {
    m_rawListCategories.clear();
    for (const CategoryRef& c : m_categoryOrder) {
        if (c) m_rawListCategories.push_back(c.get());
    }
    m_rawListItems.clear();
    for (const ItemRef& i : m_itemsOrder) {
        if (i) m_rawListItems.push_back(i.get());
    }
    // Adds the rewards that m_itemsOrder does not contain, so that FindItem, and with it the
    // unlock, equip and skip methods, accepts their ids. The find keeps an item that is in both
    // lists from being added twice.
    if (m_useLocalData) {
        for (const ItemRef& i : m_progressRewardList) {
            if (i && std::find(m_rawListItems.begin(), m_rawListItems.end(), i.get()) == m_rawListItems.end()) {
                m_rawListItems.push_back(i.get());
            }
        }
    }
    BuildSortedItems();
    std::vector<const InventoryItemData*> defaults;
    for (const ItemRef& i : m_itemsOrder) {
        if (i && i->isDefault) defaults.push_back(i.get());
    }
    m_inventory.ConfigureSystem(defaults, OBJECT_CUSTOMISATION_INVENTORY_ID);
    MigrateOlderData();
}

// Groups items by category pointer, keeping the order of m_itemsOrder inside each group. The items
// cap, red shirt, top hat give hats {cap, top hat} and then shirts {red shirt}. Linear search is
// used because a map would lose the order in which categories first appear.
void ObjectCustomisationManager::BuildSortedItems() {
    m_sortedItems.clear();
    for (const ItemRef& ref : m_itemsOrder) {
        if (!ref) continue;
        const Category* category = ref->category.get();
        auto it = std::find_if(m_sortedItems.begin(), m_sortedItems.end(),
                               [category](const auto& entry) { return entry.first == category; });
        if (it == m_sortedItems.end()) {
            m_sortedItems.push_back({category, {}});
            // push_back may move the vector's storage and so invalidate the iterator, which is why
            // it is taken again.
            it = m_sortedItems.end() - 1;
        }
        it->second.push_back(ref.get());
    }
}

// Moves the older per-category lists into the inventory. Each key is deleted only after its list
// has been applied. Without the deletion, the next Init would equip and unlock the same ids again,
// over any later choice of the player. Equip is called on the inventory directly, so
// EquipCustomisation's toggling and its ItemEquipped event do not take part.
void ObjectCustomisationManager::MigrateOlderData() {
    engine::OrvaneCore& core = engine::Orvane::Core();
    for (const Category* category : m_rawListCategories) {
        for (const std::string& id : Zembrik::GetList<std::string>(OLD_EQUIPPED_KEY, category->clientID)) {
            m_inventory.Equip(id);
        }
        core.DeleteKey(OLD_EQUIPPED_KEY, category->clientID);
        for (const std::string& id : Zembrik::GetList<std::string>(OLD_UNLOCKED_KEY, category->clientID)) {
            m_inventory.UnlockItem(id);
        }
        core.DeleteKey(OLD_UNLOCKED_KEY, category->clientID);
    }
}

std::vector<const Category*> ObjectCustomisationManager::Categories() const {
    std::vector<const Category*> out;
    for (const CategoryRef& c : m_categoryOrder) {
        if (c) out.push_back(c.get());
    }
    return out;
}

const Item* ObjectCustomisationManager::FindItem(const std::string& clientID) const {
    for (const Item* item : m_rawListItems) {
        if (item->clientID == clientID) return item;
    }
    return nullptr;
}

const Category* ObjectCustomisationManager::FindCategory(const std::string& clientID) const {
    for (const Category* category : m_rawListCategories) {
        if (category->clientID == clientID) return category;
    }
    return nullptr;
}

bool ObjectCustomisationManager::IsClientIDValid(const std::string& clientID) const {
    return !clientID.empty() && FindItem(clientID) != nullptr;
}

// An unknown id costs BACK_UP_COST (500) instead of failing, so CanAfford with such an id asks the
// bank about 500.
int ObjectCustomisationManager::GetPrice(const std::string& clientID) const {
    const Item* item = FindItem(clientID);
    return item ? item->price : BACK_UP_COST;
}

bool ObjectCustomisationManager::IsVideoReward(const std::string& clientID) const {
    const Item* item = FindItem(clientID);
    return item && item->isRewardVideo;
}

const ItemSprite* ObjectCustomisationManager::GetItemDisplayImage(const std::string& clientID) const {
    const Item* item = FindItem(clientID);
    return item ? &item->displayImage : nullptr;
}

bool ObjectCustomisationManager::IsProgressReward(const Item& item) const {
    return std::any_of(m_progressRewardList.begin(), m_progressRewardList.end(),
                       [&item](const ItemRef& r) { return r.get() == &item; });
}

// The position counts empty references too, so it is an index into m_categoryOrder and can differ
// from the index in the list returned by Categories(). A category that is not listed gives -1.
int ObjectCustomisationManager::GetIndexOfCategory(const Category* category) const {
    for (size_t i = 0; i < m_categoryOrder.size(); ++i) {
        if (m_categoryOrder[i].get() == category) return static_cast<int>(i);
    }
    return -1;
}

std::vector<const Item*> ObjectCustomisationManager::GetDataForCategory(const Category* category) {
    for (auto& [key, items] : m_sortedItems) {
        if (key != category) continue;
        if (!m_showDefaultItems) {
            // Walking from the end means an erase shifts only items that were already checked, so
            // none is passed over.
            for (size_t i = items.size(); i-- > 0;) {
                if (items[i]->isDefault) items.erase(items.begin() + static_cast<std::ptrdiff_t>(i));
            }
        }
        return items;
    }
    return {};
}

std::vector<const Item*> ObjectCustomisationManager::GetLockedItems(const Category* category) {
    std::vector<const Item*> out;
    for (const Item* item : GetDataForCategory(category)) {
        if (!HasUnlocked(item->clientID)) out.push_back(item);
    }
    return out;
}

std::vector<const Item*> ObjectCustomisationManager::GetEquippedItems() const {
    std::vector<const Item*> out;
    for (const std::string& id : m_inventory.GetEquippedItems()) {
        // Ids no definition names any more are kept in storage and skipped here.
        if (const Item* item = id.empty() ? nullptr : FindItem(id)) out.push_back(item);
    }
    return out;
}

// For a video item includeRV alone decides and the bank is not asked, whatever price the item
// carries.
bool ObjectCustomisationManager::CanAfford(const std::string& clientID, bool includeRV) const {
    if (IsVideoReward(clientID)) return includeRV;
    return ZBGameplay::BaseBank::Instance()->CanAfford(GetPrice(clientID));
}

bool ObjectCustomisationManager::CanAffordAnyItem(bool includeRV) const {
    for (const ItemRef& ref : m_itemsOrder) {
        // Progress rewards are left out because this asks about items that can be bought.
        if (!ref || HasUnlocked(ref->clientID) || IsProgressReward(*ref)) continue;
        if (CanAfford(ref->clientID, includeRV)) return true;
    }
    return false;
}

bool ObjectCustomisationManager::CanAffordItemInCategory(const Category* category, bool includeRV) const {
    for (const auto& [key, items] : m_sortedItems) {
        if (key != category) continue;
        for (const Item* item : items) {
            if (HasUnlocked(item->clientID)) continue;
            if (item->isRewardVideo) {
                if (includeRV) return true;
                continue;
            }
            if (!IsProgressReward(*item) && ZBGameplay::BaseBank::Instance()->CanAfford(item->price)) return true;
        }
    }
    return false;
}

// The stored counter keeps growing, so it is clamped to the last index. With prices {100, 200,
// 300}, counter 0 gives 100, and counters 2 and 7 both give 300. An empty list gives 0.
int ObjectCustomisationManager::RandomUnlockPrice(const Category& category) const {
    const auto& prices = category.randomUnlockPrices;
    if (prices.empty()) return 0;
    const int n = std::clamp(Zembrik::GetInt(RANDOM_UNLOCK_INDEX_KEY, 0, category.clientID), 0,
                             static_cast<int>(prices.size()) - 1);
    return prices[static_cast<size_t>(n)];
}

bool ObjectCustomisationManager::CanAffordRandomUnlock(const Category* category) const {
    // RandomUnlockPrice returns 0 for an empty list, which would look like a free unlock, so a
    // category without prices is ruled out first.
    if (!category || category->randomUnlockPrices.empty()) return false;
    if (!ZBGameplay::BaseBank::Instance()->CanAfford(RandomUnlockPrice(*category))) return false;
    // Money alone is not enough: at least one item of the category must be marked for random
    // unlock and still be locked.
    return std::any_of(m_itemsOrder.begin(), m_itemsOrder.end(), [this, category](const ItemRef& ref) {
        return ref && ref->categoryId() == category->clientID && ref->isRandomUnlock && !HasUnlocked(ref->clientID);
    });
}

bool ObjectCustomisationManager::CanAffordAnyRandomUnlock() const {
    return std::any_of(m_categoryOrder.begin(), m_categoryOrder.end(),
                       [this](const CategoryRef& c) { return c && CanAffordRandomUnlock(c.get()); });
}

const Item* ObjectCustomisationManager::FindMostExpensiveAffordableItem() {
    const Item* best = nullptr;
    // Starting below zero lets a free item win when nothing dearer is affordable. The strict
    // comparison below keeps the first of several items with the same price.
    int bestPrice = -1;
    ZBGameplay::BaseBank* bank = ZBGameplay::BaseBank::Instance();
    // The keys are copied first because GetLockedItems goes through GetDataForCategory, which may
    // edit the groups in m_sortedItems.
    std::vector<const Category*> categories;
    for (const auto& entry : m_sortedItems) categories.push_back(entry.first);
    for (const Category* category : categories) {
        for (const Item* item : GetLockedItems(category)) {
            if (item->isRewardVideo || IsProgressReward(*item) || !bank->CanAfford(item->price)) continue;
            if (item->price > bestPrice) {
                best = item;
                bestPrice = item->price;
            }
        }
    }
    return best;
}

// Picks one item for an ordinary category and a random number of different items for a multi-equip
// one. Whether an item is unlocked plays no part. The result is ordered by pointer, so it does not
// follow the display order.
std::map<const Category*, std::vector<const Item*>> ObjectCustomisationManager::GetRandomItems() {
    std::map<const Category*, std::vector<const Item*>> out;
    engine::Random& random = world().random();
    for (const auto& [category, items] : m_sortedItems) {
        const int count = static_cast<int>(items.size());
        const int picks = category && category->multiEquipInSameCategory ? random.Range(0, std::max(count, 1)) : 1;
        // Drawn items are removed from this copy, which prevents repeats and leaves the stored
        // group intact.
        std::vector<const Item*> pool = items;
        // Indexing creates the entry at once, so a category with no picks still appears in the
        // result with an empty list.
        std::vector<const Item*>& picked = out[category];
        for (int i = 0; i < picks && !pool.empty(); ++i) {
            const int at = random.Range(0, static_cast<int>(pool.size()));
            picked.push_back(pool[static_cast<size_t>(at)]);
            pool.erase(pool.begin() + at);
        }
    }
    return out;
}

// An item outside the progress-reward list is passed on as index -1.
int ObjectCustomisationManager::GetUnlockLevel(const Item& item) const {
    int index = -1;
    for (size_t i = 0; i < m_progressRewardList.size(); ++i) {
        if (m_progressRewardList[i].get() == &item) {
            index = static_cast<int>(i);
            break;
        }
    }
    return ProgressRewardManager::GetUnlockByIndexFor(index);
}

// Records the unlock without sending analytics or ItemPurchased. The validity check also
// guarantees that the FindItem result dereferenced below is not null. The skip refresh comes last
// so that it works on an inventory that already holds this unlock.
void ObjectCustomisationManager::UnlockCustomisationWithClientID(const std::string& clientID, bool equip) {
    if (!IsClientIDValid(clientID)) {
        engine::Log::Error(clientID + "  is not a valid unlock id");
        return;
    }
    m_inventory.UnlockItem(clientID);
    if (equip) EquipCustomisation(*FindItem(clientID));
    RefreshProgressRewardSkips();
}

void ObjectCustomisationManager::UnlockCustomisation(const Item& item, bool equip, int pricePaid) {
    UnlockCustomisationWithClientID(item.clientID, equip);
    ZBGameplay::BaseBank* bank = ZBGameplay::BaseBank::Instance();
    // A negative pricePaid means "use the item's own price": -1 for an item priced 150 reports
    // 150, while 0 is reported as 0. Random unlocks need the argument, since their price comes
    // from the category.
    ShopCosmeticAnalytics event(item.clientID, item.categoryId(), pricePaid >= 0 ? pricePaid : item.price,
                                bank->Money(), item.isRewardVideo, item.isRandomUnlock);
    event.Close();
}

// ItemPurchased is raised after the unlock, so its handlers can already see the new state. When
// equip is set, ItemEquipped is raised before it.
void ObjectCustomisationManager::PurchaseCustomisation(const Item& item, bool equip, int pricePaid) {
    UnlockCustomisation(item, equip, pricePaid);
    ObjectCustomisationEvents::SendItemPurchased(&item);
}

// Three rules apply, in this order. Single-category mode clears everything and equips the item. A
// multi-equip category toggles the item and leaves its neighbours alone. Otherwise the other
// listed items of the category are taken off first, so equipping an item that is already worn
// leaves it on.
void ObjectCustomisationManager::EquipCustomisation(const Item& item) {
    if (!IsClientIDValid(item.clientID)) return;
    if (m_equipAsSingleCategory) {
        m_inventory.UnEquipAll();
        m_inventory.Equip(item.clientID);
    } else if (IsItemMultiEquip(item)) {
        if (m_inventory.HasEquippedItem(item.clientID)) {
            m_inventory.UnEquip(item.clientID);
        } else {
            m_inventory.Equip(item.clientID);
        }
    } else {
        for (const ItemRef& other : m_itemsOrder) {
            if (other && other->categoryId() == item.categoryId()) m_inventory.UnEquip(other->clientID);
        }
        m_inventory.Equip(item.clientID);
    }
    // Also raised when the toggle has just taken the item off, so a handler has to ask the
    // inventory whether the item is equipped.
    ObjectCustomisationEvents::SendItemEquipped(&item);
}

void ObjectCustomisationManager::SkipCustomisationWithClientID(const std::string& clientID) {
    if (!IsClientIDValid(clientID)) {
        engine::Log::Error(clientID + "  is not a valid client id to skip");
        return;
    }
    m_inventory.SkipItemWithClientID(clientID);
    RefreshProgressRewardSkips();
}

// Uses the same key and category id that RandomUnlockPrice reads. No unlock method here calls it,
// so the caller must, after reading the price for the current unlock, because the next read may
// give the next price.
void ObjectCustomisationManager::IncrementRandomUnlockIndex(const Category& category) {
    Zembrik::IncrementAndSetInt(RANDOM_UNLOCK_INDEX_KEY, 0, category.clientID, 1);
}

// Brings skipped rewards back once the seen count equals the length of the reward list. With 4
// rewards, 4 seen and one of them skipped, that one is removed from the seen items and loses its
// skip mark, so GetNextProgressRewardUnlock can offer it again. The marks must be cleared after
// the loop, which relies on them.
void ObjectCustomisationManager::RefreshProgressRewardSkips() {
    if (m_inventory.GetSeenItemsCount() != static_cast<int>(m_progressRewardList.size())) return;
    for (const ItemRef& ref : m_progressRewardList) {
        if (ref && m_inventory.HasSkippedItem(ref->clientID)) m_inventory.RemoveFromSeenItems(ref->clientID);
    }
    m_inventory.ClearSkippedItems();
}

// Empty references count as unlocked, and so an empty list answers true.
bool ObjectCustomisationManager::HasUnlockedAllProgressRewardItems() {
    return std::all_of(m_progressRewardList.begin(), m_progressRewardList.end(),
                       [this](const ItemRef& r) { return !r || HasUnlocked(r->clientID); });
}

// Returns the first reward in list order that is neither equipped, unlocked nor skipped. A null
// result does not prove that all are unlocked, since the remaining ones may be skipped.
const InventoryItemData* ObjectCustomisationManager::GetNextProgressRewardUnlock() {
    for (const ItemRef& ref : m_progressRewardList) {
        if (!ref) continue;
        const std::string& id = ref->clientID;
        if (!m_inventory.HasEquippedItem(id) && !HasUnlocked(id) && !m_inventory.HasSkippedItem(id)) return ref.get();
    }
    return nullptr;
}

std::vector<const InventoryItemData*> ObjectCustomisationManager::GetProgressRewardItems() {
    std::vector<const InventoryItemData*> out;
    for (const ItemRef& ref : m_progressRewardList) {
        if (ref) out.push_back(ref.get());
    }
    return out;
}

std::map<std::string, int> ObjectCustomisationManager::CategoryOrderMap() const {
    std::map<std::string, int> order;
    int position = 0;
    for (const CategoryRef& c : m_categoryOrder) {
        if (!c || c->clientID.empty()) {
            engine::Log::Error("One category data is missing the client ID");
            continue;
        }
        // A repeated id keeps its first position and does not use up a number: hats, shirts, hats,
        // carts become 0, 1 and 2.
        if (!order.emplace(c->clientID, position).second) {
            engine::Log::Error("Dupped category " + c->clientID);
            continue;
        }
        ++position;
    }
    return order;
}

// Reorders m_itemsOrder by category position. Empty references and items of unlisted categories
// rank -1 and so move to the front. The stable sort keeps the existing order of items within a
// category. The groups in m_sortedItems are not rebuilt here; BuildSortedItems does that during
// Init.
void ObjectCustomisationManager::SortList() {
    const std::map<std::string, int> order = CategoryOrderMap();
    auto rank = [&order](const ItemRef& r) {
        auto it = r ? order.find(r->categoryId()) : order.end();
        return it == order.end() ? -1 : it->second;
    };
    std::stable_sort(m_itemsOrder.begin(), m_itemsOrder.end(),
                     [&rank](const ItemRef& a, const ItemRef& b) { return rank(a) < rank(b); });
}
