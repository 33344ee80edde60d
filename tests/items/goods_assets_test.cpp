// Broken goods and trucks in the assets fail to load and say where.
#include <gtest/gtest.h>

#include <string>

#include "items_fixture.h"
#include "platform/core/asset_builder.h"

namespace {

class GoodsAssetsTest : public items_test::ItemsFixture {};

TEST_F(GoodsAssetsTest, AMissingOrEmptyRequiredFieldNamesTheFileTheObjectAndTheField) {
    struct Case {
        const char* path;
        const char* field;
        const char* message;
    };
    // The three messages keep different mistakes apart. A zone with no m_bin at all is missing a
    // field, while one that has it as null must have it set; a list that is present but has no
    // entries must not be empty.
    const Case cases[] = {
        {"Prefabs/Bad/NoAttachPoints", "field 'm_attachPoints'", "missing required field"},
        {"Prefabs/Bad/EmptyAttachPoints", "field 'm_attachPoints'", "must not be empty"},
        {"Prefabs/Bad/CurveWithoutKeys", "field 'm_yTrajectory'", "must not be empty"},
        {"Prefabs/Bad/ZoneWithoutBin", "field 'm_bin'", "missing required field"},
        {"Prefabs/Bad/ZoneWithNullBin", "field 'm_bin'", "must be set"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        std::string error;
        // Failure is a null result plus a filled error text, so the loop goes on and every bad
        // template is tried.
        EXPECT_EQ(engine::AssetBuilder::InstantiateTemplate(*world, c.path, nullptr, error), nullptr);
        // Templates are named without an extension, but the message must give the file, as in
        // Prefabs/Bad/ZoneWithoutBin.json.
        EXPECT_NE(error.find(std::string(c.path) + ".json"), std::string::npos) << error;
        EXPECT_NE(error.find("object '"), std::string::npos) << error;
        EXPECT_NE(error.find(c.field), std::string::npos) << error;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

TEST_F(GoodsAssetsTest, EveryShippedGoodsTemplateBuilds) {
    // Switches to the shipped assets before anything is built; the test above stays with the root
    // it gets from the fixture.
    engine::Resources::SetRoot(AISLEMOB_SOURCE_ASSET_DIR);
    for (const char* path :
         {"Prefabs/Items/Can", "Prefabs/Items/Bottle", "Prefabs/Items/Cereal", "Prefabs/Items/Watermelon",
          "Prefabs/Items/Tv", "Prefabs/Items/Crate", "Prefabs/Items/GoldenCan", "Prefabs/Items/CashStack",
          "Prefabs/Items/Coin", "Prefabs/Effects/ItemRing", "Prefabs/Effects/BigItem", "Prefabs/Effects/GoldItem",
          "Prefabs/Effects/CoinCollect"}) {
        std::string error;
        // EXPECT rather than ASSERT, so one broken template does not hide the others behind it.
        EXPECT_NE(engine::AssetBuilder::InstantiateTemplate(*world, path, nullptr, error), nullptr)
            << path << ": " << error;
    }
    std::string error;
    engine::GameObject* tv = engine::AssetBuilder::InstantiateTemplate(*world, "Prefabs/Items/Tv", nullptr, error);
    ASSERT_NE(tv, nullptr);
    auto* item = tv->GetComponent<Pickupable>();
    // The size is asserted first because both entries are indexed below.
    ASSERT_EQ(item->m_attachPoints.size(), 2u);
    // Compares the joints by address: two entries that resolve to the same object would still pass
    // the size check.
    EXPECT_NE(item->m_attachPoints[0].get(), item->m_attachPoints[1].get()) << "each attach point its own joint";
}

}  // namespace
