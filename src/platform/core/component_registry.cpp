/*
 * Keeps the component types that assets may name and supplies the parsing helpers that the field
 * codecs call. Register fills in a ComponentType and hands it to Add, which stores it once and
 * indexes it by name and by C++ type; both Find overloads then return pointers into that store, or
 * null. The readers below report a wrong value through ctx.Fail and return false, so callers
 * simply pass the failure up.
 */
#include "platform/core/component_registry.h"

#include <algorithm>
#include <cmath>

#include "platform/core/type_name.h"

namespace engine {

ComponentRegistry& ComponentRegistry::Get() {
    static ComponentRegistry registry;
    return registry;
}

void ComponentRegistry::Add(ComponentType type) {
    // Registering twice (several test binaries share set-up code) keeps the first.
    if (m_byName.count(type.name)) return;
    auto owned = std::make_unique<ComponentType>(std::move(type));
    // Both maps hold plain pointers into the heap object, which stays put when m_types grows. They
    // are filled before the push_back because the move leaves owned null.
    m_byName[owned->name] = owned.get();
    m_byType[owned->type] = owned.get();
    m_types.push_back(std::move(owned));
}

const ComponentType* ComponentRegistry::Find(std::string_view name) const {
    auto it = m_byName.find(std::string(name));
    return it == m_byName.end() ? nullptr : it->second;
}

const ComponentType* ComponentRegistry::Find(std::type_index type) const {
    auto it = m_byType.find(type);
    return it == m_byType.end() ? nullptr : it->second;
}

std::vector<std::string> ComponentRegistry::Names() const {
    std::vector<std::string> names;
    for (const auto& t : m_types) names.push_back(t->name);
    std::sort(names.begin(), names.end());
    return names;
}

bool IsHexDigits(const std::string& s, size_t from) {
    for (size_t i = from; i < s.size(); ++i) {
        const char c = s[i];
        const bool hex = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
        if (!hex) return false;
    }
    // An empty tail is refused, so "#" read from 1 is not a number.
    return from < s.size();
}

uint32_t HexValue(const std::string& s, size_t from) {
    uint32_t v = 0;
    for (size_t i = from; i < s.size(); ++i) {
        const char c = s[i];
        // Relies on ASCII order, digits before capitals before small letters, and on IsHexDigits
        // having passed. "1A" gives 1, then 1 * 16 + 10 = 26.
        const uint32_t digit = c <= '9'   ? static_cast<uint32_t>(c - '0')
                               : c <= 'F' ? static_cast<uint32_t>(c - 'A' + 10)
                                          : static_cast<uint32_t>(c - 'a' + 10);
        v = (v << 4) | digit;
    }
    return v;
}

bool ReadFloats(const AssetNode& n, float* out, size_t minCount, size_t maxCount, const char* expected,
                LoadContext& ctx) {
    if (!n.IsArray() || n.size() < minCount || n.size() > maxCount) {
        return ctx.Fail(std::string("expected ") + expected + ", got " +
                        (n.IsArray() ? "an array of " + std::to_string(n.size()) : std::string(n.kindName())));
    }
    for (size_t i = 0; i < n.size(); ++i) {
        if (!n[i].IsNumber())
            return ctx.Fail(std::string("expected ") + expected + ", element " + std::to_string(i) + " is " +
                            n[i].kindName());
        out[i] = static_cast<float>(n[i].AsNumber());
        // Tested after narrowing, since a finite double such as 1e39 has no finite float. Elements
        // before a failing one are already written to out.
        if (!std::isfinite(out[i])) return ctx.Fail("element " + std::to_string(i) + " is not finite");
    }
    return true;
}

bool ReadObjectReference(const AssetNode& n, std::string& path, LoadContext& ctx, int* index) {
    // An empty path with a true result is how callers recognise null, so no earlier path may
    // survive.
    path.clear();
    if (n.IsNull()) return true;
    // The size test makes any extra key an error instead of ignoring it.
    if (n.IsObject() && n["ref"].IsString() && n.size() == 1) {
        path = n["ref"].AsString();
        return true;
    }
    if (n.IsObject() && n["ref"].IsString() && n.size() == 2 && n["index"].exists()) {
        if (!index) return ctx.Fail("an object reference takes no \"index\"");
        // The range is checked before the narrowing to int below.
        if (!n["index"].IsInteger() || n["index"].AsInt() < 0 || n["index"].AsInt() > 1000000) {
            return ctx.Fail("reference \"index\" must be a whole number of 0 or more");
        }
        path = n["ref"].AsString();
        *index = static_cast<int>(n["index"].AsInt());
        return true;
    }
    return ctx.Fail(std::string("expected a reference {\"ref\": \"Path/To/Object\"} or null, got ") + n.kindName());
}

std::string ReferenceTypeName(const std::type_info& type) {
    // Prefers the name assets use, so messages match what their author wrote.
    if (const ComponentType* t = ComponentRegistry::Get().Find(std::type_index(type))) return t->name;
    return ShortTypeName(type);
}

}  // namespace engine
