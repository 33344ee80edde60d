#pragma once
// The truck's end-of-round decorations: hidden at the start, and when the truck starts
// driving away one appears per crowd member, up to the number there are.
#include <string>
#include <vector>

#include "flow/events/subscription.h"
#include "platform/core/component.h"
#include "platform/core/field_table.h"

class MorphDecoration : public engine::Component {
public:
    static void DescribeFields(engine::FieldTable<MorphDecoration>& t) {
        t.Field("m_initialAnimation", &MorphDecoration::m_initialAnimation);
    }
    std::string m_initialAnimation;  // animator state played when it first appears; empty for none

protected:
    void Start() override;
};

// Marks a morphing part for the level data; it has no behaviour of its own.
class MorphController : public engine::Component {
public:
    static void DescribeFields(engine::FieldTable<MorphController>&) {}
};

class MorphDecorationManager : public engine::Component {
public:
    static void DescribeFields(engine::FieldTable<MorphDecorationManager>&) {}
    size_t decorationCount() const { return m_morphs.size(); }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnTruckStartDrivingAway();
    std::vector<engine::Handle<MorphDecoration>> m_morphs;
    SubscriptionSet m_events;
};
