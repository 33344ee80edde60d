#pragma once
// A level's optional extra configuration: any configuration asset, with its type
// named beside it, so a reader asking for another type gets nothing.
//   "m_customData": {"type": "StageDifficultyData", "asset": "Levels/Difficulty"}
#include <memory>
#include <string>

#include "platform/core/asset_ref.h"
#include "platform/core/field_table.h"
#include "platform/core/log.h"
#include "platform/core/type_name.h"

namespace ZBGameplay {

struct CustomDataRef {
    std::string type;   // the short type name of the asset's record
    std::string asset;  // its resource path; empty: none

    bool empty() const { return asset.empty(); }

    template <class T>
    std::shared_ptr<const T> Get() const {
        if (empty() || type != engine::ShortTypeName(typeid(T))) return nullptr;
        std::string error;
        auto value = engine::AssetRef<T>::Load(asset, error);
        if (!value) engine::Log::Error("custom level data '" + asset + "': " + error);
        return value;
    }

    static void DescribeFields(engine::FieldTable<CustomDataRef>& t) {
        t.Field("type", &CustomDataRef::type).Field("asset", &CustomDataRef::asset);
    }
};

}  // namespace ZBGameplay
