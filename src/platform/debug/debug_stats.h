#pragma once
// Named numbers the debug overlay shows (crowd size, bodies, money...). A system
// registers a provider once and the overlay reads it each frame it is shown, so
// nothing is computed while the overlay is hidden.
//
//   engine::DebugStats::Set("crowd size", [] { return double(CrowdCount()); });
//   ...
//   engine::DebugStats::Remove("crowd size");  // when the provider goes away
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace engine {

class DebugStats {
public:
    using Provider = std::function<double()>;

    // Adds the stat, or replaces the provider of a stat of that name (keeping its place).
    static void Set(const std::string& name, Provider provider);
    static void Remove(const std::string& name);
    static bool Has(const std::string& name);
    // Every stat's current value, in the order the stats were first set.
    static std::vector<std::pair<std::string, double>> Snapshot();
    static void Clear();
};

}  // namespace engine
