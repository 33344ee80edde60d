/*
 * Decides which upgrade to buy next. Parse turns the option's text into a kind and, where that
 * kind needs one, an ordered list of names; Choose then matches those names against the offers and
 * the money at hand. Choose changes nothing, so the caller has to report each purchase through
 * Bought, or round-robin keeps asking for the same upgrade.
 */
#include "upgrade_policy.h"

#include <algorithm>
#include "platform/core/asset_node.h"
#include "platform/core/file_read.h"

namespace {

// A list of priorities is a few names; a larger file is not one.
constexpr size_t kMaxListBytes = 64 * 1024;

// The result points into offers, so it holds only while that vector is alive and unchanged; null
// means the name is not on offer.
const UpgradeOffer* Find(const std::vector<UpgradeOffer>& offers, const std::string& name) {
    for (const UpgradeOffer& o : offers) {
        if (o.name == name) return &o;
    }
    return nullptr;
}

// Takes null as not affordable, so Find's result can be passed straight in. A cost equal to the
// money can be paid.
bool Affordable(const UpgradeOffer* o, int64_t money) { return o && !o->capped && o->cost <= money; }

bool IsUpgrade(const std::string& name) {
    const auto& all = UpgradePolicy::Upgrades();
    return std::find(all.begin(), all.end(), name) != all.end();
}

// The list's text as given inline, or read from the file it names.
bool ListText(const std::string& value, std::string& text, std::string& where, std::string& error) {
    const std::string flag = "--policy: '" + value + "'";
    // Only a bracket as the very first character marks an inline list; other text is taken as a
    // file name.
    if (!value.empty() && value.front() == '[') {
        text = value;
        where = flag;
        return true;
    }
    const engine::FileReadResult read = engine::ReadRegularFile(value, kMaxListBytes, text);
    if (!read.ok()) {
        // A misspelt policy name also ends up here, as a file that cannot be read, so the message
        // lists the accepted forms.
        error = flag + " is not cheapest, workers-first, round-robin or a JSON list of upgrades" +
                (read.status == engine::FileReadStatus::Missing ? std::string(" (no such file)")
                                                                : " (the file " + read.reason + ")");
        return false;
    }
    where = "--policy: file '" + value + "'";
    return true;
}

}  // namespace

const std::vector<std::string>& UpgradePolicy::Upgrades() {
    static const std::vector<std::string> kUpgrades{"capacity", "speed", "workers"};
    return kUpgrades;
}

// Priorities are used for that kind alone and are not checked here; Parse checks them before it
// calls this.
UpgradePolicy UpgradePolicy::Make(Kind kind, std::vector<std::string> priorities) {
    UpgradePolicy p;
    p.m_kind = kind;
    switch (kind) {
        case Kind::Cheapest: break;
        case Kind::WorkersFirst: p.m_order = {"workers", "capacity", "speed"}; break;
        case Kind::RoundRobin: p.m_order = Upgrades(); break;
        case Kind::Priorities: p.m_order = std::move(priorities); break;
    }
    return p;
}

std::optional<UpgradePolicy> UpgradePolicy::Parse(const std::string& value, std::string& error) {
    // The fixed names are tried before any file, so a file called cheapest has to be given as
    // ./cheapest.
    if (value == "cheapest") return Make(Kind::Cheapest);
    if (value == "workers-first") return Make(Kind::WorkersFirst);
    if (value == "round-robin") return Make(Kind::RoundRobin);
    std::string text, where;
    if (!ListText(value, text, where, error)) return std::nullopt;
    std::string parseError;
    const engine::AssetNode doc = engine::AssetNode::Parse(text, &parseError);
    if (!doc.exists()) {
        error = where + " is not valid JSON: " + parseError;
        return std::nullopt;
    }
    if (!doc.IsArray() || doc.size() == 0) {
        error = where + " must be a non-empty JSON list of upgrades such as [\"workers\", \"speed\"]";
        return std::nullopt;
    }
    std::vector<std::string> names;
    for (size_t i = 0; i < doc.size(); ++i) {
        const std::string entry = "entry " + std::to_string(i);
        // One unknown name rejects the whole list, since Choose would silently pass over a name
        // that matches no offer.
        if (!doc[i].IsString() || !IsUpgrade(doc[i].AsString())) {
            error = where + ": " + entry + " (" + doc[i].Dump() + ") is not one of capacity, speed, workers";
            return std::nullopt;
        }
        const std::string name = doc[i].AsString();
        if (std::find(names.begin(), names.end(), name) != names.end()) {
            error = where + ": " + entry + " lists '" + name + "' a second time";
            return std::nullopt;
        }
        names.push_back(name);
    }
    return Make(Kind::Priorities, std::move(names));
}

std::string UpgradePolicy::Choose(const std::vector<UpgradeOffer>& offers, int64_t money) const {
    switch (m_kind) {
        case Kind::Cheapest: {
            const UpgradeOffer* best = nullptr;
            for (const std::string& name : Upgrades()) {
                const UpgradeOffer* o = Find(offers, name);
                // The strict comparison settles ties by the order of Upgrades: with capacity and
                // speed both at 100, capacity is kept.
                if (Affordable(o, money) && (!best || o->cost < best->cost)) best = o;
            }
            return best ? best->name : std::string();
        }
        case Kind::WorkersFirst:
        case Kind::Priorities:
            for (const std::string& name : m_order) {
                if (Affordable(Find(offers, name), money)) return name;
            }
            return {};
        case Kind::RoundRobin:
            // The next one not capped, from where the turn stands.
            for (size_t i = 0; i < m_order.size(); ++i) {
                // Starts at m_next and wraps round: with m_next at 2 the order tried is workers,
                // capacity, speed.
                const UpgradeOffer* o = Find(offers, m_order[(m_next + i) % m_order.size()]);
                if (!o || o->capped) continue;
                // When the upgrade whose turn it is costs too much, the answer is none rather than
                // a cheaper one further on, so the money is saved for it.
                return o->cost <= money ? o->name : std::string();
            }
            return {};
    }
    return {};
}

void UpgradePolicy::Bought(const std::string& name) {
    if (m_kind != Kind::RoundRobin) return;
    auto it = std::find(m_order.begin(), m_order.end(), name);
    // Counts from the upgrade bought, not from the old turn: if capacity was capped and speed was
    // bought, the turn goes to workers.
    if (it != m_order.end()) m_next = (static_cast<size_t>(it - m_order.begin()) + 1) % m_order.size();
}

std::string UpgradePolicy::Describe() const {
    switch (m_kind) {
        case Kind::Cheapest: return "cheapest";
        case Kind::WorkersFirst: return "workers-first";
        case Kind::RoundRobin: return "round-robin";
        case Kind::Priorities: {
            // The names are the upgrades' own: nothing in them needs escaping.
            std::string list = "[";
            // A size above 1 means a name already follows the bracket, so a comma is due: workers
            // then speed gives ["workers","speed"].
            for (const std::string& name : m_order) list += (list.size() > 1 ? ",\"" : "\"") + name + "\"";
            return list + "]";
        }
    }
    return {};
}
