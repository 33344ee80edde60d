/*
 * Loads event wiring from assets and runs it. Read checks each call's component, method and
 * argument against the ComponentRegistry, stores it in the event, and defers finding the target
 * object until the asset is built. Invoke relies on those checks: it looks the component and
 * method up again by name and passes the stored argument on. Until the deferred step has run, a
 * call has no target and Invoke would log and skip it.
 */
#include "platform/core/bound_event.h"

#include "platform/core/game_object.h"
#include "platform/core/log.h"

namespace engine {

namespace {
constexpr const char* kGameObject = "GameObject";
// Indexed by the same argument index that ReadArgument switches on, so the two must keep one
// order.
constexpr const char* kArgumentKinds[] = {"no argument", "a boolean", "an integer", "a number", "a string"};

// Reads the argument as the type the method takes, so the variant in out holds what the later call
// expects. For index 0 the key must be absent: an explicit null still exists as a node and fails.
bool ReadArgument(const AssetNode& n, size_t index, BoundArgument& out, LoadContext& ctx) {
    switch (index) {
        case 0:
            if (n.exists()) return ctx.Fail("this method takes no argument");
            out = std::monostate{};
            return true;
        case 1: {
            bool b = false;
            if (!FieldCodec<bool>::Read(n, b, ctx)) return false;
            out = b;
            return true;
        }
        case 2: {
            int i = 0;
            if (!FieldCodec<int>::Read(n, i, ctx)) return false;
            out = i;
            return true;
        }
        case 3: {
            float f = 0;
            if (!FieldCodec<float>::Read(n, f, ctx)) return false;
            out = f;
            return true;
        }
        default: {
            std::string s;
            if (!FieldCodec<std::string>::Read(n, s, ctx)) return false;
            out = std::move(s);
            return true;
        }
    }
}
}  // namespace

void BoundEvent::Invoke() const {
    // Calls and listeners may change what is bound; run what was bound when it started.
    const std::vector<Call> calls = m_calls;
    // The copy also keeps each std::function alive while it runs, even if it clears the event's
    // listeners.
    const auto listeners = m_listeners;
    for (const Call& call : calls) {
        GameObject* target = call.target.get();
        if (!target) {
            Log::Error("bound event: the target of " + call.component + "." + call.method + " is gone");
            continue;
        }
        if (call.component == kGameObject) {
            // std::get throws if the argument is not a bool. Read guarantees one for SetActive;
            // code that uses AddCall directly must do the same.
            if (call.method == "SetActive") target->SetActive(std::get<bool>(call.argument));
            continue;
        }
        const ComponentType* type = ComponentRegistry::Get().Find(call.component);
        // Looked up at each Invoke, since the component may have been removed from the target
        // after loading.
        Component* component = type && type->findOn ? type->findOn(*target) : nullptr;
        if (!component) {
            Log::Error("bound event: '" + target->name() + "' has no " + call.component + " for " + call.method);
            continue;
        }
        // at() throws for an unregistered method name; Read has already refused those in assets.
        type->methods.at(call.method).call(*component, call.argument);
    }
    for (const auto& listener : listeners) listener();
}

// Appends to the calls out already holds and stops at the first error, leaving the entries added
// so far in place.
bool FieldCodec<BoundEvent>::Read(const AssetNode& n, BoundEvent& out, LoadContext& ctx) {
    if (!ExpectKind(n, n.IsArray(), "an array of calls", ctx)) return false;
    // Kept because ctx.field is rewritten for each entry, for example to "m_onClick[1].arg", and
    // put back only on success, so after a failure it still names the part that was wrong.
    const std::string field = ctx.field;
    for (size_t i = 0; i < n.size(); ++i) {
        const AssetNode call = n[i];
        ctx.field = field + "[" + std::to_string(i) + "]";
        if (!ExpectKind(call, call.IsObject(), "a call {\"target\", \"component\", \"method\", \"arg\"}", ctx))
            return false;
        for (const std::string& key : call.Keys()) {
            if (key != "target" && key != "component" && key != "method" && key != "arg") {
                return ctx.Fail("unknown key '" + key + "' in a bound call");
            }
        }
        BoundEvent::Call entry;
        if (!FieldCodec<std::string>::Read(call["component"], entry.component, ctx)) return false;
        if (!FieldCodec<std::string>::Read(call["method"], entry.method, ctx)) return false;
        size_t argumentIndex = 0;
        if (entry.component == kGameObject) {
            if (entry.method != "SetActive")
                return ctx.Fail("GameObject has no bindable method '" + entry.method + "'");
            // SetActive is not in the registry, so its argument kind is set by hand: 1 is the
            // boolean case.
            argumentIndex = 1;
        } else {
            const ComponentType* type = ComponentRegistry::Get().Find(entry.component);
            if (!type) return ctx.Fail("unknown component '" + entry.component + "'");
            auto method = type->methods.find(entry.method);
            if (method == type->methods.end()) {
                return ctx.Fail(entry.component + " has no bindable method '" + entry.method + "'");
            }
            argumentIndex = method->second.argumentIndex;
        }
        ctx.field = field + "[" + std::to_string(i) + "].arg";
        if (!ReadArgument(call["arg"], argumentIndex, entry.argument, ctx)) {
            return ctx.Fail(std::string("'") + entry.method + "' takes " + kArgumentKinds[argumentIndex]);
        }
        ctx.field = field + "[" + std::to_string(i) + "].target";
        out.AddCall(std::move(entry));
        // The target resolves once the whole asset is built; the call's slot is stable by then.
        const size_t slot = out.calls().size() - 1;
        std::string path;
        if (!ReadObjectReference(call["target"], path, ctx)) return false;
        if (path.empty()) return ctx.Fail("a bound call needs a target {\"ref\": \"Path\"}");
        // The deferred step holds the event and a slot number, not a reference to the call,
        // because a later AddCall can reallocate the vector. The event itself must stay at the
        // same address until that step runs.
        BoundEvent* event = &out;
        ctx.Defer([event, slot, path](LoadContext& c) {
            GameObject* go = c.findObject ? c.findObject(path) : nullptr;
            if (!go) return c.Fail("no object at '" + path + "'");
            event->callAt(slot).target = go;
            return true;
        });
    }
    ctx.field = field;
    return true;
}

}  // namespace engine
