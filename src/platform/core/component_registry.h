#pragma once
// Component types that assets may name. Each subsystem registers its types once at
// start-up (explicit calls, so nothing depends on static-initialisation order or the
// linker keeping unreferenced objects).
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/field_table.h"

namespace engine {

struct ComponentType {
    std::string name;
    std::type_index type = typeid(void);
    std::function<std::unique_ptr<Component>()> create;
    std::function<bool(Component&, const AssetNode&, LoadContext&)> readFields;
    std::vector<std::string> fieldNames;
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

    const ComponentType* Find(std::string_view name) const;
    const ComponentType* Find(std::type_index type) const;
    std::vector<std::string> Names() const;

private:
    void Add(ComponentType type);
    std::vector<std::unique_ptr<ComponentType>> m_types;
    std::unordered_map<std::string, const ComponentType*> m_byName;
    std::unordered_map<std::type_index, const ComponentType*> m_byType;
};

}  // namespace engine
