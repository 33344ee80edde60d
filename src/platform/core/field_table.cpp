/*
 * Matches the keys of an asset object to field entries and lets each entry's reader write into the
 * untyped target, then checks that required fields were present.
 */
#include "platform/core/field_table.h"

namespace engine::field_table_detail {

const FieldEntry* Find(const std::vector<FieldEntry>& entries, std::string_view name) {
    for (const FieldEntry& e : entries) {
        if (e.name == name) return &e;
    }
    return nullptr;
}

bool ReadObject(const std::vector<FieldEntry>& entries, const AssetNode& obj, void* target, LoadContext& ctx,
                std::initializer_list<std::string_view> reserved) {
    std::string outerField = ctx.field;
    for (const std::string& key : obj.Keys()) {
        bool skip = false;
        for (auto r : reserved) skip = skip || key == r;
        if (skip) continue;
        // Nested records extend the path: "items[2]" and "speed" give "items[2].speed". A failure
        // returns without restoring it, leaving ctx.field on the culprit.
        ctx.field = outerField.empty() ? key : outerField + "." + key;
        const FieldEntry* e = Find(entries, key);
        if (!e) return ctx.Fail("unknown field");
        if (!e->readErased(target, obj[key], ctx)) return false;
    }
    // Only absence is caught here; a null value is left to the reader.
    for (const FieldEntry& e : entries) {
        if (!e.required || obj[e.name].exists()) continue;
        ctx.field = outerField.empty() ? e.name : outerField + "." + e.name;
        return ctx.Fail("missing required field");
    }
    ctx.field = outerField;
    return true;
}

}  // namespace engine::field_table_detail
