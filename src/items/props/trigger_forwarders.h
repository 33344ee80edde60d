#pragma once
// Small pieces level designers wire in the editor: a trigger that fires an event on
// every entry, a component that passes named events (from animations) on to its
// listeners, and a marker for a box collider sized to its mesh.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/bound_event.h"
#include "platform/core/component.h"
#include "platform/core/field_table.h"

namespace engine {
class Collider;
}

// An editor-wired event with one argument: the wired calls run (with the arguments
// the editor gave them), then code listeners get the argument.
template <class Arg>
struct WiredEvent {
    engine::BoundEvent wired;
    std::vector<std::function<void(Arg)>> listeners;
    void AddListener(std::function<void(Arg)> listener) { listeners.push_back(std::move(listener)); }
    void Invoke(Arg argument) const {
        wired.Invoke();
        for (const auto& listener : listeners) listener(argument);
    }
    static bool Read(WiredEvent& event, const engine::AssetNode& n, engine::LoadContext& ctx) {
        return engine::FieldCodec<engine::BoundEvent>::Read(n, event.wired, ctx);
    }
};

namespace ZBGameplay {

using ColliderEvent = WiredEvent<engine::Collider&>;

class ExecuteOnTrigger : public engine::Component {
public:
    static void DescribeFields(engine::FieldTable<ExecuteOnTrigger>& t) {
        t.Custom("m_events", [](ExecuteOnTrigger& o, const engine::AssetNode& n, engine::LoadContext& ctx) {
            return ColliderEvent::Read(o.m_events, n, ctx);
        });
    }
    ColliderEvent m_events;
    void OnTriggerEnter(engine::Collider& other) override { m_events.Invoke(other); }
};

// No run-time behaviour: the level data sizes the box collider beside it.
class MatchBoxCollider : public engine::Component {
public:
    static void DescribeFields(engine::FieldTable<MatchBoxCollider>&) {}
};

}  // namespace ZBGameplay

using StringEvent = WiredEvent<const std::string&>;

// Passes named events (animation events call it) on to the listeners wired to it.
class EventPropagator : public engine::Component {
public:
    static void DescribeFields(engine::FieldTable<EventPropagator>& t) {
        t.Custom("m_event", [](EventPropagator& o, const engine::AssetNode& n, engine::LoadContext& ctx) {
            return StringEvent::Read(o.m_event, n, ctx);
        });
    }
    StringEvent m_event;
    void PropagateEvent(std::string eventName) { m_event.Invoke(eventName); }
};
