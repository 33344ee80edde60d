#pragma once
// Analytics events. A generic event carries a name and three separately numbered
// parameter lists: strings, integers and booleans. Schemas are typed events with
// named parameters; both are written out as one record each.
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace engine {

using AnalyticsValue = std::variant<int64_t, double, bool, std::string>;

// What goes out for one event: its kind, its name and its parameters in order.
struct AnalyticsRecord {
    std::string kind;
    std::string name;
    std::vector<std::pair<std::string, AnalyticsValue>> params;
};

class AnalyticsEvent {
public:
    virtual ~AnalyticsEvent() = default;
    virtual AnalyticsRecord ToRecord() const = 0;
};

class GenericEvent : public AnalyticsEvent {
public:
    GenericEvent() = default;
    explicit GenericEvent(std::string name) : m_name(std::move(name)) {}

    void SetEventName(std::string name) { m_name = std::move(name); }
    const std::string& EventName() const { return m_name; }
    void SetStringParam(int index, std::string value) { m_strings[index] = std::move(value); }
    void SetIntParam(int index, int64_t value) { m_ints[index] = value; }
    void SetBoolParam(int index, bool value) { m_bools[index] = value; }

    const std::map<int, std::string>& StringParams() const { return m_strings; }
    const std::map<int, int64_t>& IntParams() const { return m_ints; }
    const std::map<int, bool>& BoolParams() const { return m_bools; }

    // Parameters are named "s0", "i0", "b0"... by list and index.
    AnalyticsRecord ToRecord() const override;

private:
    std::string m_name;
    std::map<int, std::string> m_strings;
    std::map<int, int64_t> m_ints;
    std::map<int, bool> m_bools;
};

}  // namespace engine
