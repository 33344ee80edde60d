/*
 * Maps asset field names to the members of categories, items and looks, and rejects definitions
 * with a missing id, a negative price or an item without a category. The DescribeFields functions
 * fill the field tables. The Validate functions write the name of the offending field into the
 * load context before they return ctx.Fail, so the message can point at it.
 */
#include "collection/customisation/object_customisation_data.h"

void ObjectCustomisationCategoryData::DescribeFields(engine::FieldTable<ObjectCustomisationCategoryData>& t) {
    using C = ObjectCustomisationCategoryData;
    t.Field("clientID", &C::clientID)
        .Field("displayImage", &C::displayImage)
        .Field("displayText", &C::displayText)
        .Field("multiEquipInSameCategory", &C::multiEquipInSameCategory)
        .Field("randomUnlockPrices", &C::randomUnlockPrices);
}

bool ObjectCustomisationCategoryData::Validate(engine::LoadContext& ctx) const {
    if (clientID.empty()) {
        ctx.field = "clientID";
        return ctx.Fail("missing or empty: every category needs an id");
    }
    // Zero is an accepted price, and the first negative one ends the check: {100, -5} fails at
    // "randomUnlockPrices[1]" with "price -5 is negative".
    for (size_t i = 0; i < randomUnlockPrices.size(); ++i) {
        if (randomUnlockPrices[i] >= 0) continue;
        ctx.field = "randomUnlockPrices[" + std::to_string(i) + "]";
        return ctx.Fail("price " + std::to_string(randomUnlockPrices[i]) + " is negative");
    }
    return true;
}

void ItemLook::DescribeFields(engine::FieldTable<ItemLook>& t) {
    // A custom reader lets a null node mean "no tint". Any other node is read into a local first,
    // so a failed read leaves the previous tint as it was.
    t.Custom("tint", [](ItemLook& look, const engine::AssetNode& n, engine::LoadContext& ctx) {
         if (n.IsNull()) {
             look.tint.reset();
             return true;
         }
         engine::Color color;
         if (!engine::FieldCodec<engine::Color>::Read(n, color, ctx)) return false;
         look.tint = color;
         return true;
     }).Field("parts", &ItemLook::parts);
}

void ObjectCustomisationItemData::DescribeFields(engine::FieldTable<ObjectCustomisationItemData>& t) {
    using I = ObjectCustomisationItemData;
    t.Inherit<InventoryItemData>()
        .Field("category", &I::category)
        .Field("price", &I::price)
        .Field("isRewardVideo", &I::isRewardVideo)
        .Field("isDefault", &I::isDefault)
        .Field("isRandomUnlock", &I::isRandomUnlock)
        .Field("displayName", &I::displayName)
        .Field("look", &I::look);
}

bool ObjectCustomisationItemData::Validate(engine::LoadContext& ctx) const {
    if (!ValidateId(ctx)) return false;
    if (price < 0) {
        ctx.field = "price";
        return ctx.Fail("price " + std::to_string(price) + " is negative");
    }
    if (!category) {
        ctx.field = "category";
        return ctx.Fail("missing: every item belongs to a category");
    }
    return true;
}

const std::string& ObjectCustomisationItemData::categoryId() const {
    // The function returns a reference, so an item without a category needs a string that outlives
    // the call.
    static const std::string none;
    return category ? category->clientID : none;
}
