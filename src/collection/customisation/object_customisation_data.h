#pragma once
// The definitions of object customisation: categories (a tab each, with the rising
// prices of its random unlock) and items (a variant of something in the scene: a
// hat, a shirt colour, the leader's cart, the truck's paint).
//
// An item's look is what the scene shows while it is equipped: primitive parts (a
// hat's crown and brim) and/or a tint for the body it sits on. Assets:
//   {"clientID": "hat_cap", "displayImage": {...}, "category": "Customisation/Categories/Hats",
//    "price": 150, "isDefault": false, "isRewardVideo": false, "isRandomUnlock": true,
//    "displayName": "Cap", "look": {"tint": "#RRGGBB", "parts": [{"mesh": "Cylinder", ...}]}}
#include <optional>
#include <string>
#include <vector>

#include "collection/inventory/inventory_item_data.h"
#include "platform/core/asset_ref.h"
#include "platform/core/color.h"
#include "platform/core/field_table.h"
#include "platform/core/vector.h"
#include "platform/render/mesh.h"

struct ObjectCustomisationCategoryData {
    std::string clientID;
    ItemSprite displayImage;
    std::string displayText;
    bool multiEquipInSameCategory = false;
    // The price of the first, second, ... random unlock; the last one repeats.
    std::vector<int> randomUnlockPrices;

    static void DescribeFields(engine::FieldTable<ObjectCustomisationCategoryData>& t);
    bool Validate(engine::LoadContext& ctx) const;
};

// One primitive of a variant's model, placed in the space of the object it is worn on.
struct LookPart {
    engine::PrimitiveMesh mesh = engine::PrimitiveMesh::Box;
    engine::Vector3 size = engine::Vector3::one();
    engine::Vector3 position;
    engine::Vector3 rotation;  // Euler degrees
    engine::Color color = engine::Color::white();

    static void DescribeFields(engine::FieldTable<LookPart>& t) {
        t.Field("mesh", &LookPart::mesh)
            .Field("size", &LookPart::size)
            .Field("position", &LookPart::position)
            .Field("rotation", &LookPart::rotation)
            .Field("color", &LookPart::color);
    }
};

struct ItemLook {
    std::optional<engine::Color> tint;  // recolours the body the variant belongs to
    std::vector<LookPart> parts;

    static void DescribeFields(engine::FieldTable<ItemLook>& t);
};

struct ObjectCustomisationItemData : InventoryItemData {
    engine::AssetRef<ObjectCustomisationCategoryData> category;
    int price = 0;
    bool isRewardVideo = false;
    bool isDefault = false;
    bool isRandomUnlock = false;
    std::string displayName;
    ItemLook look;

    static void DescribeFields(engine::FieldTable<ObjectCustomisationItemData>& t);
    bool Validate(engine::LoadContext& ctx) const;

    const std::string& categoryId() const;
    const std::string& DisplayName() const override { return displayName.empty() ? clientID : displayName; }
};
