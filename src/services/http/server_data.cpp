/*
 * Turns JSON text into a record without fields, or words why a text gives none.
 */
#include "services/http/server_data.h"

std::shared_ptr<ServerData> ServerData::CreateFromJSON(const std::string& json) const {
    return MapJSON<ServerData>(json);
}

std::string ServerData::DescribeJSONProblem(const std::string& json) {
    std::string error;
    const engine::AssetNode node = engine::AssetNode::Parse(json, &error);
    // Tested first, so malformed text is reported with its parse error.
    if (!error.empty()) return "not JSON (" + error + ")";
    if (!node.IsObject()) return std::string("a JSON ") + node.kindName() + ", not an object";
    return "";
}
