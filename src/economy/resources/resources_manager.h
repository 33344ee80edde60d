#pragma once
// Named counters beside the money, such as secondary currencies. Each is kept in the
// device's plain key-value store as decimal text under "Resource_" + its id, and
// must be registered once before any other use.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

#include "flow/events/delegate.h"
#include "platform/core/singleton_component.h"

namespace ZBGameplay {

using StringLongDelegate = Delegate<void(const std::string& resource, int64_t newValue)>;

class ResourcesManager : public engine::SingletonComponent<ResourcesManager> {
public:
    static constexpr const char* PREFS_RESOURCE = "Resource_";

    static inline constinit MulticastEvent<StringLongDelegate> ResourceValueChanged;
    static void SendResourceValueChanged(const std::string& resource, int64_t newValue) {
        ResourceValueChanged.Raise(resource, newValue);
    }

    // Reads the stored value (missing or unreadable text counts as 0) and announces it.
    void RegisterResource(const std::string& resourceId);
    bool IsRegistered(std::string_view resourceId) const;
    int64_t GetResource(const std::string& resourceId) const;
    void Add(const std::string& resourceId, int64_t value);
    void OverrideValue(const std::string& resourceId, int64_t newValue);
    // False, changing nothing, when the value is below cost.
    bool Purchase(const std::string& resourceId, int64_t cost);
    bool CanAfford(const std::string& resourceId, int64_t cost) const;

private:
    // Unregistered ids are a caller's fault: logged, and the call does nothing.
    const int64_t* Find(const std::string& resourceId, const char* operation) const;
    void Store(const std::string& resourceId, int64_t value);

    std::unordered_map<std::string, int64_t> m_resourcesValues;
};

}  // namespace ZBGameplay
