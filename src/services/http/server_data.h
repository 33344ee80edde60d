#pragma once
// The base of records fetched from a server. A record type derives from ServerData,
// lists its public fields in DescribeFields and maps a JSON text onto itself:
//
//   struct StarterData : ServerData {
//       std::string m_message;
//       int m_version = 0;
//       static void DescribeFields(engine::FieldTable<StarterData>& t) {
//           t.Field("m_message", &StarterData::m_message).Field("m_version", &StarterData::m_version);
//       }
//       std::shared_ptr<ServerData> CreateFromJSON(const std::string& json) const override {
//           return MapJSON<StarterData>(json);
//       }
//   };
//
// Mapping is forgiving, because servers add and change fields on their own schedule:
// members of the JSON object with no field of that name are ignored, and a field
// whose value has the wrong type keeps its default. Only a text that is not a JSON
// object at all gives no record.
#include <memory>
#include <string>

#include "platform/core/asset_node.h"
#include "platform/core/field_table.h"
#include "platform/core/load_context.h"

class ServerData {
public:
    ServerData() = default;
    ServerData(const ServerData&) = default;
    ServerData& operator=(const ServerData&) = default;
    virtual ~ServerData() = default;

    // A new record of this type filled from json; nullptr when json is not a JSON object.
    virtual std::shared_ptr<ServerData> CreateFromJSON(const std::string& json) const;

    static void DescribeFields(engine::FieldTable<ServerData>&) {}

    // Why json gives no record ("" when it would give one); for error messages.
    static std::string DescribeJSONProblem(const std::string& json);

protected:
    template <class T>
    static std::shared_ptr<ServerData> MapJSON(const std::string& json);
};

template <class T>
std::shared_ptr<ServerData> ServerData::MapJSON(const std::string& json) {
    static_assert(std::is_base_of_v<ServerData, T>, "records derive from ServerData");
    std::string error;
    const engine::AssetNode node = engine::AssetNode::Parse(json, &error);
    if (!node.IsObject()) return nullptr;
    static const engine::FieldTable<T> table = [] {
        engine::FieldTable<T> t;
        T::DescribeFields(t);
        return t;
    }();
    auto record = std::make_shared<T>();
    for (const auto& entry : table.entries()) {
        const engine::AssetNode value = node[entry.name];
        if (!value.exists()) continue;
        // A reader may have written part of a field before failing; only a clean read is kept.
        T trial = *record;
        engine::LoadContext ctx("server response");
        if (entry.read(trial, value, ctx)) *record = std::move(trial);
    }
    return record;
}
