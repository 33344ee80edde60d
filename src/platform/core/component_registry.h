#pragma once
// Component types that assets may name. Each subsystem registers its types once at
// start-up (explicit calls, so nothing depends on static-initialisation order or the
// linker keeping unreferenced objects).
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <variant>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/field_table.h"
#include "platform/core/game_object.h"

namespace engine {

// The argument an asset gives a method bound to an event: none, or one plain value.
using BoundArgument = std::variant<std::monostate, bool, int, float, std::string>;

// A public operation that assets may bind to events (a button's click), by name.
struct ComponentMethod {
    size_t argumentIndex = 0;  // which BoundArgument alternative it takes
    std::function<void(Component&, const BoundArgument&)> call;
};

struct ComponentType {
    std::string name;
    std::type_index type = typeid(void);
    std::function<std::unique_ptr<Component>()> create;
    std::function<bool(Component&, const AssetNode&, LoadContext&)> readFields;
    std::vector<std::string> fieldNames;
    // The first component of this type on an object, or null.
    std::function<Component*(GameObject&)> findOn;
    std::unordered_map<std::string, ComponentMethod> methods;
};

class ComponentRegistry {
public:
    static ComponentRegistry& Get();

    template <class T>
    void Register(std::string name) {
        ComponentType type;
        type.name = name;
        type.type = typeid(T);
        type.create = [] { return std::make_unique<T>(); };
        type.findOn = [](GameObject& go) -> Component* { return go.GetComponent<T>(); };
        if constexpr (HasFieldTable<T>) {
            auto table = std::make_shared<FieldTable<T>>();
            T::DescribeFields(*table);
            for (const auto& e : table->entries()) type.fieldNames.push_back(e.name);
            type.readFields = [table](Component& c, const AssetNode& n, LoadContext& ctx) {
                return table->ReadObject(n, static_cast<T&>(c), ctx, {"type", "enabled"});
            };
        } else {
            type.readFields = [](Component&, const AssetNode& n, LoadContext& ctx) {
                for (const std::string& key : n.Keys()) {
                    if (key != "type" && key != "enabled") {
                        ctx.field = key;
                        return ctx.Fail("unknown field (this component has no editor fields)");
                    }
                }
                return true;
            };
        }
        Add(std::move(type));
    }

    // Lets assets bind events to a public operation of a registered type:
    //   registry.Method<StartScreen>("StartGame", &StartScreen::StartGame);
    // taking nothing, or one bool, int, float or string.
    template <class T, class Owner>
    void Method(const std::string& name, void (Owner::*method)()) {
        AddMethod<T>(name, 0, [method](Component& c, const BoundArgument&) { (static_cast<T&>(c).*method)(); });
    }
    template <class T, class Owner, class Arg>
    void Method(const std::string& name, void (Owner::*method)(Arg)) {
        using Plain = std::remove_cvref_t<Arg>;
        static_assert(std::is_same_v<Plain, bool> || std::is_same_v<Plain, int> || std::is_same_v<Plain, float> ||
                          std::is_same_v<Plain, std::string>,
                      "a bound method takes nothing or one bool, int, float or string");
        constexpr size_t index = std::is_same_v<Plain, bool>    ? 1
                                 : std::is_same_v<Plain, int>   ? 2
                                 : std::is_same_v<Plain, float> ? 3
                                                                : 4;
        AddMethod<T>(name, index, [method](Component& c, const BoundArgument& a) {
            (static_cast<T&>(c).*method)(std::get<index>(a));
        });
    }

    const ComponentType* Find(std::string_view name) const;
    const ComponentType* Find(std::type_index type) const;
    std::vector<std::string> Names() const;

private:
    template <class T>
    void AddMethod(const std::string& name, size_t argumentIndex,
                   std::function<void(Component&, const BoundArgument&)> call) {
        auto it = m_byType.find(typeid(T));
        if (it == m_byType.end()) return;  // register the type first
        const_cast<ComponentType*>(it->second)->methods[name] = ComponentMethod{argumentIndex, std::move(call)};
    }
    void Add(ComponentType type);
    std::vector<std::unique_ptr<ComponentType>> m_types;
    std::unordered_map<std::string, const ComponentType*> m_byName;
    std::unordered_map<std::type_index, const ComponentType*> m_byType;
};

}  // namespace engine
