#pragma once
// An event that assets wire to operations of other objects, as an editor would:
//   "m_onClick": [{"target": {"ref": "Canvas/StartScreen"}, "component": "StartScreen", "method": "StartGame"},
//                 {"target": {"ref": "Canvas/Hint"}, "component": "GameObject", "method": "SetActive", "arg": false}]
// Each call names a registered component type and one of its registered methods
// (ComponentRegistry::Method); "GameObject" offers SetActive. Unknown names and a
// wrong argument fail the load with the file, object and field. Code may add
// listeners too; Invoke runs the bound calls first, then the listeners.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/component_registry.h"
#include "platform/core/field_codec.h"
#include "platform/core/object.h"

namespace engine {

class BoundEvent {
public:
    struct Call {
        Handle<GameObject> target;
        std::string component;  // a registered type name, or "GameObject"
        std::string method;
        BoundArgument argument;
    };

    void AddListener(std::function<void()> listener) { m_listeners.push_back(std::move(listener)); }
    void RemoveAllListeners() { m_listeners.clear(); }
    void AddCall(Call call) { m_calls.push_back(std::move(call)); }
    const std::vector<Call>& calls() const { return m_calls; }
    Call& callAt(size_t index) { return m_calls[index]; }
    size_t listenerCount() const { return m_listeners.size(); }
    bool empty() const { return m_calls.empty() && m_listeners.empty(); }

    // A call whose target is gone or lacks the component is logged and skipped.
    void Invoke() const;

private:
    std::vector<Call> m_calls;
    std::vector<std::function<void()>> m_listeners;
};

template <>
struct FieldCodec<BoundEvent> {
    static bool Read(const AssetNode& n, BoundEvent& out, LoadContext& ctx);
};

}  // namespace engine
