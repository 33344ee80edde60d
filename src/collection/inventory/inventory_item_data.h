#pragma once
// The base definition of a collection item: its id in every inventory list and in
// stored data, and its picture in menus. Cosmetics and customisation items add to it.
#include <string>

#include "collection/inventory/item_sprite.h"
#include "platform/core/field_table.h"
#include "platform/core/load_context.h"

struct InventoryItemData {
    std::string clientID;
    ItemSprite displayImage;

    virtual ~InventoryItemData() = default;
    // The name a menu shows for the item (its id when it has none).
    virtual const std::string& DisplayName() const { return clientID; }

    static void DescribeFields(engine::FieldTable<InventoryItemData>& t) {
        t.Field("clientID", &InventoryItemData::clientID).Field("displayImage", &InventoryItemData::displayImage);
    }

    // Every item needs an id: stored lists name items by it.
    bool ValidateId(engine::LoadContext& ctx) const {
        if (!clientID.empty()) return true;
        ctx.field = "clientID";
        return ctx.Fail("missing or empty: every item needs an id");
    }
};
