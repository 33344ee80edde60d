#pragma once
// The typed analytics events of the publisher layer.
#include <cstdint>
#include <string>
#include <utility>

#include "platform/publisher/generic_event.h"

namespace engine {

// A player switched or pressed something: which system, what was done, the outcome.
class PlayerInteractionSchema : public AnalyticsEvent {
public:
    enum class Action { TOGGLED, PRESSED, OPENED, CLOSED };
    static constexpr const char* EVENT_NAME = "player_interaction";

    PlayerInteractionSchema() = default;
    PlayerInteractionSchema(std::string interactedSystem, Action action, std::string value)
        : m_interactedSystem(std::move(interactedSystem)), m_action(action), m_value(std::move(value)) {}
    PlayerInteractionSchema(std::string interactedSystem, Action action, bool value)
        : PlayerInteractionSchema(std::move(interactedSystem), action, std::string(value ? "true" : "false")) {}

    std::string m_interactedSystem;
    Action m_action = Action::TOGGLED;
    std::string m_value;

    static const char* ActionName(Action action);
    AnalyticsRecord ToRecord() const override;
};

// How many rewarded-advert offers the player was shown while this event was open.
class RewardAdOfferedSchema : public AnalyticsEvent {
public:
    static constexpr const char* EVENT_NAME = "reward_ad_offered";
    int OfferedCount = 0;
    AnalyticsRecord ToRecord() const override;
};

}  // namespace engine
