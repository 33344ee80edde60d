/*
 * Wraps one parsed JSON document in lightweight nodes. Parse puts the document in a shared Data,
 * and each node found in it holds that shared owner plus a raw pointer to its own value, so a
 * child stays usable after its parent node is gone. Lookups that find nothing return a default
 * node of kind Missing, which lets callers chain them without checks. The As methods look at the
 * kind first and fall back to false, zero or an empty string.
 */
#include "platform/core/asset_node.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "platform/core/checked_number.h"
#include "platform/core/json_text.h"

namespace engine {

using ordered = nlohmann::ordered_json;

struct AssetNode::Data {
    ordered json;
};

// The header stores the value as const void* to keep the JSON type out of it. Callers must rule
// out a null pointer first, usually through a kind check.
static const ordered& J(const void* v) { return *static_cast<const ordered*>(v); }

AssetNode AssetNode::Parse(const std::string& text, std::string* error) {
    auto data = std::make_shared<Data>();
    JsonText::ParseOutcome outcome = JsonText::Parse(text, data->json);
    if (!outcome.ok()) {
        if (error) *error = std::move(outcome.message);
        return {};
    }
    // Taken before data is moved into the node. Moving the shared_ptr leaves the Data where it is,
    // so the address stays good.
    const void* root = &data->json;
    return AssetNode(std::move(data), root);
}

AssetNode::Kind AssetNode::kind() const {
    if (!m_value) return Kind::Missing;
    const ordered& j = J(m_value);
    switch (j.type()) {
        case ordered::value_t::null: return Kind::Null;
        case ordered::value_t::boolean: return Kind::Bool;
        case ordered::value_t::number_integer:
        case ordered::value_t::number_unsigned: return Kind::Integer;
        case ordered::value_t::number_float: return Kind::Number;
        case ordered::value_t::string: return Kind::String;
        case ordered::value_t::array: return Kind::Array;
        case ordered::value_t::object: return Kind::Object;
        default: return Kind::Null;
    }
}

const char* AssetNode::KindName(Kind kind) {
    switch (kind) {
        case Kind::Missing: return "nothing";
        case Kind::Null: return "null";
        case Kind::Bool: return "a boolean";
        case Kind::Integer: return "an integer";
        case Kind::Number: return "a number";
        case Kind::String: return "a string";
        case Kind::Array: return "an array";
        case Kind::Object: return "an object";
    }
    return "?";
}

bool AssetNode::IsInteger() const {
    if (kind() == Kind::Integer) return true;
    if (kind() != Kind::Number) return false;
    double v = J(m_value).get<double>();
    return std::isfinite(v) && std::floor(v) == v;
}

bool AssetNode::AsBool() const { return IsBool() && J(m_value).get<bool>(); }
double AssetNode::AsNumber() const { return IsNumber() ? J(m_value).get<double>() : 0.0; }
int64_t AssetNode::AsInt() const {
    if (kind() == Kind::Integer) {
        // An unsigned value above int64's maximum would wrap to a negative number in get<int64_t>,
        // so it is held at the maximum.
        if (!FitsInt64()) return std::numeric_limits<int64_t>::max();
        return J(m_value).get<int64_t>();
    }
    if (kind() == Kind::Number) return SaturatingInteger<int64_t>(J(m_value).get<double>());
    return 0;
}
bool AssetNode::FitsInt64() const {
    if (kind() == Kind::Number) return FitsInteger<int64_t>(J(m_value).get<double>());
    if (kind() != Kind::Integer) return false;
    const ordered& j = J(m_value);
    // The parser stores non-negative integers as unsigned and negative ones as signed, so only the
    // unsigned kind can be too large: 9223372036854775808 is one past the limit and gives false.
    return !j.is_number_unsigned() || j.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int64_t>::max());
}
std::string AssetNode::AsString() const { return IsString() ? J(m_value).get<std::string>() : std::string(); }

size_t AssetNode::size() const {
    if (!m_value) return 0;
    const ordered& j = J(m_value);
    // The library reports size 1 for a string or number; here scalars count as 0, so a loop over
    // size() skips them.
    return j.is_array() || j.is_object() ? j.size() : 0;
}

AssetNode AssetNode::operator[](size_t index) const {
    if (!IsArray() || index >= J(m_value).size()) return {};
    return AssetNode(m_doc, &J(m_value)[index]);
}

AssetNode AssetNode::operator[](std::string_view key) const {
    if (!IsObject()) return {};
    const ordered& j = J(m_value);
    // Uses find because the library's const operator[] must not be given an absent key.
    auto it = j.find(std::string(key));
    if (it == j.end()) return {};
    return AssetNode(m_doc, &*it);
}

std::vector<std::string> AssetNode::Keys() const {
    std::vector<std::string> keys;
    if (!IsObject()) return keys;
    for (auto it = J(m_value).begin(); it != J(m_value).end(); ++it) keys.push_back(it.key());
    return keys;
}

std::string AssetNode::Dump() const { return m_value ? J(m_value).dump() : std::string(); }

}  // namespace engine
