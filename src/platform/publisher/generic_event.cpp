/*
 * Turns the publisher layer's events into AnalyticsRecord values, from the numbered lists of a
 * generic event or the fixed fields of a schema.
 */
#include "platform/publisher/generic_event.h"
#include "platform/publisher/analytics_schemas.h"

namespace engine {

// Strings go out first, then integers, then booleans, each by ascending index because the maps are
// sorted; an integer set at index 2 becomes "i2".
AnalyticsRecord GenericEvent::ToRecord() const {
    AnalyticsRecord r{"generic", m_name, {}};
    for (const auto& [i, v] : m_strings) r.params.emplace_back("s" + std::to_string(i), v);
    for (const auto& [i, v] : m_ints) r.params.emplace_back("i" + std::to_string(i), v);
    for (const auto& [i, v] : m_bools) r.params.emplace_back("b" + std::to_string(i), v);
    return r;
}

const char* PlayerInteractionSchema::ActionName(Action action) {
    switch (action) {
        case Action::TOGGLED: return "TOGGLED";
        case Action::PRESSED: return "PRESSED";
        case Action::OPENED: return "OPENED";
        case Action::CLOSED: return "CLOSED";
    }
    return "UNKNOWN";
}

AnalyticsRecord PlayerInteractionSchema::ToRecord() const {
    return AnalyticsRecord{
        "player_interaction",
        EVENT_NAME,
        {{"interacted_system", m_interactedSystem}, {"action", std::string(ActionName(m_action))}, {"value", m_value}}};
}

AnalyticsRecord RewardAdOfferedSchema::ToRecord() const {
    // The braces pick the variant's int64_t alternative outright, leaving nothing to the
    // conversion rules for a plain int.
    return AnalyticsRecord{"reward_ad_offered", EVENT_NAME, {{"offered_count", int64_t{OfferedCount}}}};
}

}  // namespace engine
