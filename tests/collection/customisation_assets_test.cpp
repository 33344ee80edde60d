// Broken customisation definitions fail the load naming file and field; stored ids
// that no definition names any more are kept untouched and ignored in play.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "collection/customisation/object_customisation_data.h"
#include "collection/customisation/object_customisation_manager.h"
#include "collection/outfit/crowd_outfitter.h"
#include "collection_fixture.h"
#include "game_registration.h"
#include "platform/core/asset_builder.h"
#include "platform/core/asset_ref.h"
#include "services/facade/zembrik.h"
#include "support/asset_root.h"

namespace {

using Ids = std::vector<std::string>;

// Each failing case instantiates a prefab template from the "collection" asset root and compares
// the returned error text with the fragments it must mention. A second fixture further down takes
// the opposite path: it writes id lists straight into the store, restarts, and lets a fresh
// manager read them. Bad definitions must stop a load, while unknown stored ids must neither stop
// anything nor be lost.
class CustomisationAssetsTest : public testing_support::AssetRootFixture {
protected:
    CustomisationAssetsTest() : AssetRootFixture("collection") {}
    void SetUp() override {
        AssetRootFixture::SetUp();
        // Echo is off because these tests provoke errors on purpose. The setting is global, so
        // TearDown turns it back on for the tests that follow.
        engine::Log::SetEcho(false);
        RegisterAllComponents();
        // Both caches are static and outlive a test, so they are emptied to keep definitions
        // loaded earlier from standing in for a fresh read.
        engine::AssetRef<ObjectCustomisationItemData>::ClearCache();
        engine::AssetRef<ObjectCustomisationCategoryData>::ClearCache();
    }
    void TearDown() override {
        engine::Log::SetEcho(true);
        AssetRootFixture::TearDown();
    }
    // The null check is a non-fatal expectation: a template that loads by mistake is reported with
    // its path, and the error text still goes back to the caller to be searched.
    std::string LoadError(const std::string& templatePath) {
        std::string error;
        engine::GameObject* object = engine::AssetBuilder::InstantiateTemplate(*world, templatePath, nullptr, error);
        EXPECT_EQ(object, nullptr) << templatePath;
        return error;
    }
};

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST_F(CustomisationAssetsTest, ABadDefinitionFailsTheLoadNamingFileAndField) {
    struct Case {
        const char* prefab;
        std::vector<std::string> mentions;
    };
    const Case cases[] = {
        {"Prefabs/MissingId", {"no_id.json", "clientID", "missing"}},
        {"Prefabs/NegativePrice", {"negative_price.json", "price", "-100"}},
        {"Prefabs/NegativeRandomPrice", {"negative_prices.json", "randomUnlockPrices[1]", "-5"}},
        {"Prefabs/DuplicateIds", {"DuplicateIds.json", "m_itemsOrder[1].clientID", "duplicate id 'cap'", "cap_again"}},
    };
    for (const Case& c : cases) {
        const std::string error = LoadError(c.prefab);
        for (const std::string& mention : c.mentions) EXPECT_TRUE(Has(error, mention)) << c.prefab << ": " << error;
    }
    std::string error;
    // Without one template that does load, a loader that rejected everything would satisfy the
    // cases above.
    EXPECT_NE(engine::AssetBuilder::InstantiateTemplate(*world, "Prefabs/Good", nullptr, error), nullptr) << error;
}

class StoredListRuleTest : public collection_testing::CollectionFixture {};

TEST_F(StoredListRuleTest, IdsNoDefinitionNamesAreKeptOnDiskAndIgnoredInPlay) {
    const std::string inv = ObjectCustomisationManager::OBJECT_CUSTOMISATION_INVENTORY_ID;
    Zembrik::SetList<std::string>(ItemInventory::UNLOCKED_KEY, {"hat_none", "shirt_blue", "hat_retired"}, inv);
    // The unknown id comes first in the worn list, so the final check also shows that its position
    // survives.
    Zembrik::SetList<std::string>(ItemInventory::EQUIPPED_KEY, {"hat_retired", "shirt_blue"}, inv);
    Zembrik::Save();
    Restart();

    ObjectCustomisationManager* manager = MakeManager();
    std::vector<std::string> equipped;
    // Ids are resolved to definitions here, which is where "hat_retired" drops out although it is
    // still stored.
    for (const auto* item : manager->GetEquippedItems()) equipped.push_back(item->clientID);
    EXPECT_EQ(equipped, (Ids{"shirt_blue"}));
    EXPECT_FALSE(manager->IsClientIDValid("hat_retired"));
    SetMoney(500);
    // The second argument also equips the cap. The new id goes to the end of both lists, and the
    // retired hat is not taken off to make room for it.
    manager->UnlockCustomisationWithClientID("hat_cap", true);
    Restart();

    EXPECT_EQ(Zembrik::GetList<std::string>(ItemInventory::UNLOCKED_KEY, inv),
              (Ids{"hat_none", "shirt_blue", "hat_retired", "hat_cap"}));
    EXPECT_EQ(Zembrik::GetList<std::string>(ItemInventory::EQUIPPED_KEY, inv),
              (Ids{"hat_retired", "shirt_blue", "hat_cap"}));
    EXPECT_TRUE(engine::Log::Errors().empty());
}

}  // namespace
