/*
 * Creates a named event in the analytics layer and from then on reaches it only through the
 * integer key kept here. Each parameter call looks the event up again, and Close ends it by the
 * same key.
 */
#include "services/save/analytics_object_base.h"

#include "platform/publisher/orvane.h"

AnalyticsObjectBase::AnalyticsObjectBase(std::string eventName) : m_eventName(std::move(eventName)) {
    engine::GenericEvent event;
    // Reads the member because eventName has already been moved from.
    event.SetEventName(m_eventName);
    m_key = engine::Orvane::Analytics().AddEventWithKey(std::move(event));
}

void AnalyticsObjectBase::AddStringParam(int index, const std::string& value) {
    // When the lookup gives null, the parameter is dropped silently.
    if (engine::GenericEvent* e = engine::Orvane::Analytics().GetOrJoinEventWithKey(m_key)) {
        // Set again so that whichever event the lookup returns carries this name.
        e->SetEventName(m_eventName);
        e->SetStringParam(index, value);
    }
}

void AnalyticsObjectBase::AddIntParam(int index, int value) {
    if (engine::GenericEvent* e = engine::Orvane::Analytics().GetOrJoinEventWithKey(m_key)) {
        e->SetEventName(m_eventName);
        e->SetIntParam(index, value);
    }
}

void AnalyticsObjectBase::AddBoolParam(int index, bool value) {
    if (engine::GenericEvent* e = engine::Orvane::Analytics().GetOrJoinEventWithKey(m_key)) {
        e->SetEventName(m_eventName);
        e->SetBoolParam(index, value);
    }
}

void AnalyticsObjectBase::Close() { engine::Orvane::Analytics().CloseEventWithKey(m_key); }
