#pragma once
// One look of the crowd's leader (exactly one is worn at a time): its name, its
// pictures and the look itself (a tint for the leader's body, parts on its head).
#include <string>

#include "collection/customisation/object_customisation_data.h"
#include "collection/inventory/inventory_item_data.h"

struct CosmeticData : InventoryItemData {
    std::string localKey;
    ItemSprite buttonImage;
    bool hasButtonImage = false;
    ItemLook look;

    static void DescribeFields(engine::FieldTable<CosmeticData>& t) {
        t.Inherit<InventoryItemData>()
            .Field("localKey", &CosmeticData::localKey)
            .Custom("buttonImage",
                    [](CosmeticData& c, const engine::AssetNode& n, engine::LoadContext& ctx) {
                        c.hasButtonImage = !n.IsNull();
                        return !c.hasButtonImage || engine::FieldCodec<ItemSprite>::Read(n, c.buttonImage, ctx);
                    })
            .Field("look", &CosmeticData::look);
    }
    bool Validate(engine::LoadContext& ctx) const { return ValidateId(ctx); }
    const std::string& DisplayName() const override { return localKey.empty() ? clientID : localKey; }
};

struct CosmeticDataPurchasable : CosmeticData {
    int price = 0;
    static void DescribeFields(engine::FieldTable<CosmeticDataPurchasable>& t) {
        t.Inherit<CosmeticData>().Field("price", &CosmeticDataPurchasable::price);
    }
    bool Validate(engine::LoadContext& ctx) const {
        if (!ValidateId(ctx)) return false;
        if (price >= 0) return true;
        ctx.field = "price";
        return ctx.Fail("price " + std::to_string(price) + " is negative");
    }
};
