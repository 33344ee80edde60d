/*
 * Holds the registered counters in a map and mirrors their changes to the key-value store.
 * Registration loads a counter, and later reads use the map alone. Add, OverrideValue and Purchase
 * look the id up with Find and finish in Store, which raises the event last, after the new value
 * has been written.
 */
#include "economy/resources/resources_manager.h"

#include "platform/core/log.h"
#include "services/save/key_value_store_extension.h"
#include "util/math/saturating.h"

namespace ZBGameplay {

void ResourcesManager::RegisterResource(const std::string& resourceId) {
    if (m_resourcesValues.contains(resourceId)) {
        engine::Log::Error("Resource '" + resourceId + "' is already registered");
        return;
    }
    const int64_t value = KeyValueStoreExtension::GetLong(PREFS_RESOURCE + resourceId, 0);
    m_resourcesValues.emplace(resourceId, value);
    SendResourceValueChanged(resourceId, value);
}

bool ResourcesManager::IsRegistered(std::string_view resourceId) const {
    // Logs nothing, so it can be used to probe for an id before registering it.
    return m_resourcesValues.contains(std::string(resourceId));
}

// The pointer leads into the map, so a later Store changes the value behind it; callers work out
// the new value first.
const int64_t* ResourcesManager::Find(const std::string& resourceId, const char* operation) const {
    auto it = m_resourcesValues.find(resourceId);
    if (it != m_resourcesValues.end()) return &it->second;
    engine::Log::Error(std::string(operation) + ": resource '" + resourceId + "' is not registered");
    return nullptr;
}

int64_t ResourcesManager::GetResource(const std::string& resourceId) const {
    const int64_t* value = Find(resourceId, "GetResource");
    return value ? *value : 0;
}

void ResourcesManager::Store(const std::string& resourceId, int64_t value) {
    // This would create an entry for an unknown id, which is why callers check with Find
    // beforehand.
    m_resourcesValues[resourceId] = value;
    KeyValueStoreExtension::SetLong(PREFS_RESOURCE + resourceId, value);
    SendResourceValueChanged(resourceId, value);
}

void ResourcesManager::Add(const std::string& resourceId, int64_t value) {
    if (const int64_t* current = Find(resourceId, "Add")) Store(resourceId, SaturatingAdd(*current, value));
}

void ResourcesManager::OverrideValue(const std::string& resourceId, int64_t newValue) {
    if (Find(resourceId, "OverrideValue")) Store(resourceId, newValue);
}

bool ResourcesManager::Purchase(const std::string& resourceId, int64_t cost) {
    const int64_t* current = Find(resourceId, "Purchase");
    // A value equal to the cost is enough and leaves 0. An unregistered id also gives false, but
    // is logged by Find.
    if (!current || *current < cost) return false;
    Store(resourceId, SaturatingAdd(*current, -cost));
    return true;
}

bool ResourcesManager::CanAfford(const std::string& resourceId, int64_t cost) const {
    const int64_t* current = Find(resourceId, "CanAfford");
    return current && *current >= cost;
}

}  // namespace ZBGameplay
