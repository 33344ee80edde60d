/*
 * Assets are built in memory and wrapped in references, so tests set each price and unlock rule
 * without asset files. SetUp runs the economy fixture first, then registers the components and
 * fills the shared lists. A test then calls MakeManager, which hands those lists to a new manager
 * and wakes it, so changes to the lists have to come before that call. The crown and the gold
 * shirt are kept apart from the ordinary items because they are the progress rewards.
 */
#pragma once
// A world with a stored-value bank and a customisation manager built from
// definitions made in code (two categories; a default, priced, random-unlock,
// advert and progress-reward hat), on a private data directory.
#include <memory>
#include <string>
#include <vector>

#include "collection/customisation/object_customisation_manager.h"
#include "economy/bank/base_bank.h"
#include "economy/economy_fixture.h"
#include "game_registration.h"
#include "platform/core/game_object.h"
#include "platform/core/resources.h"

namespace collection_testing {

using Item = ObjectCustomisationItemData;
using Category = ObjectCustomisationCategoryData;

// The returned reference holds the shared object, and the path merely labels it; nothing is loaded
// from it.
inline engine::AssetRef<Category> MakeCategory(const std::string& id, std::vector<int> prices, bool multi = false) {
    auto c = std::make_shared<Category>();
    c->clientID = id;
    c->randomUnlockPrices = std::move(prices);
    c->multiEquipInSameCategory = multi;
    return engine::AssetRef<Category>(c, "Categories/" + id);
}

// The items are written as brace lists, so the order of the fields matters: {"hat_chef", 500,
// false, false, true} marks a reward-video hat. Insert a new field at the end or those lists
// change meaning.
struct ItemFacts {
    std::string id;
    int price = 0;
    bool isDefault = false;
    bool isRandomUnlock = false;
    bool isRewardVideo = false;
};

// The category reference is shared with the manager's category order, so an item and the manager
// point at the same object.
inline engine::AssetRef<Item> MakeItem(const engine::AssetRef<Category>& category, const ItemFacts& facts,
                                       ItemLook look = {}) {
    auto i = std::make_shared<Item>();
    i->look = std::move(look);
    i->clientID = facts.id;
    i->category = category;
    i->price = facts.price;
    i->isDefault = facts.isDefault;
    i->isRandomUnlock = facts.isRandomUnlock;
    i->isRewardVideo = facts.isRewardVideo;
    return engine::AssetRef<Item>(i, "Items/" + facts.id);
}

class CollectionFixture : public economy_testing::EconomyFixture {
protected:
    void SetUp() override {
        EconomyFixture::SetUp();
        engine::Resources::SetRoot(AISLEMOB_SOURCE_ASSET_DIR);
        RegisterAllComponents();
        // Three prices for four random-unlock hats, so unlocking all four runs past the end of the
        // list.
        hats = MakeCategory("hats", {100, 250, 500});
        shirts = MakeCategory("shirts", {50});
        items = {
            MakeItem(hats, {"hat_none", 0, true}),
            MakeItem(hats, {"hat_cap", 100}),
            MakeItem(hats, {"hat_top", 300}),
            MakeItem(hats, {"hat_party", 200, false, true}),
            MakeItem(hats, {"hat_cowboy", 400, false, true}),
            MakeItem(hats, {"hat_viking", 250, false, true}),
            MakeItem(hats, {"hat_wizard", 350, false, true}),
            MakeItem(hats, {"hat_chef", 500, false, false, true}),
            MakeItem(shirts, {"shirt_blue", 0, true}),
            MakeItem(shirts, {"shirt_red", 120}),
        };
        crown = MakeItem(hats, {"hat_crown", 900});
        goldShirt = MakeItem(shirts, {"shirt_gold", 900});
    }

    // The manager, configured before it wakes, as a scene would set it.
    ObjectCustomisationManager* MakeManager(bool crownInShop = true) {
        engine::GameObject* object = world->CreateGameObject("Collection");
        // Keeps AddComponent from waking the manager while its lists are still empty; the
        // SetActive(true) below does that.
        object->SetActive(false);
        auto* manager = object->AddComponent<ObjectCustomisationManager>();
        manager->m_categoryOrder = {hats, shirts};
        manager->m_itemsOrder = items;
        // Without this the crown can be reached through the reward list alone, as the gold shirt
        // always is.
        if (crownInShop) manager->m_itemsOrder.push_back(crown);
        // The order counts: the crown is filled first, and the gold shirt follows once the crown
        // is done with.
        manager->m_progressRewardList = {crown, goldShirt};
        object->SetActive(true);
        return manager;
    }

    void SetMoney(int64_t money) { ZBGameplay::BaseBank::Instance()->OverrideMoney(money); }
    int64_t Money() { return ZBGameplay::BaseBank::Instance()->Money(); }

    engine::AssetRef<Category> hats, shirts;
    std::vector<engine::AssetRef<Item>> items;
    engine::AssetRef<Item> crown, goldShirt;
};

}  // namespace collection_testing
