/*
 * Holds the stats in one process-wide vector, searched by name from front to back, so names stay
 * unique and first-set order is kept. The functions all share it through Entries() and take no
 * lock, so calls must not overlap across threads.
 */
#include "platform/debug/debug_stats.h"

#include <algorithm>

namespace engine {

namespace {

struct Entry {
    std::string name;
    DebugStats::Provider provider;
};

std::vector<Entry>& Entries() {
    // Built on first use, so a Set during another file's static initialization finds it ready.
    static std::vector<Entry> entries;
    return entries;
}

}  // namespace

void DebugStats::Set(const std::string& name, Provider provider) {
    for (Entry& e : Entries()) {
        if (e.name == name) {
            e.provider = std::move(provider);
            return;
        }
    }
    Entries().push_back({name, std::move(provider)});
}

void DebugStats::Remove(const std::string& name) {
    std::erase_if(Entries(), [&](const Entry& e) { return e.name == name; });
}

bool DebugStats::Has(const std::string& name) {
    return std::any_of(Entries().begin(), Entries().end(), [&](const Entry& e) { return e.name == name; });
}

std::vector<std::pair<std::string, double>> DebugStats::Snapshot() {
    // A provider may add or remove stats while being read: read from a copy.
    const std::vector<Entry> entries = Entries();
    std::vector<std::pair<std::string, double>> out;
    out.reserve(entries.size());
    // An empty provider reads as 0.0, because calling an empty std::function would throw.
    for (const Entry& e : entries) out.emplace_back(e.name, e.provider ? e.provider() : 0.0);
    return out;
}

void DebugStats::Clear() { Entries().clear(); }

}  // namespace engine
