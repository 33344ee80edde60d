/*
 * Forwards a component's requests to its game object and that object's world. Most of these calls
 * dereference the game object, so the component must be attached first; SetEnabled also works
 * before that. Tasks are started under the component's id, which is how StopAllTasks finds them.
 */
#include "platform/core/component.h"

#include "platform/core/component_registry.h"
#include "platform/core/type_name.h"
#include "platform/core/world.h"
#include "platform/tasks/task_scheduler.h"

namespace engine {

Component::~Component() = default;

Transform& Component::transform() const { return m_gameObject->transform(); }
World& Component::world() const { return m_gameObject->world(); }
const std::string& Component::name() const { return m_gameObject->name(); }
std::string Component::TypeName() const {
    if (const ComponentType* t = ComponentRegistry::Get().Find(std::type_index(typeid(*this)))) return t->name;
    return ShortTypeName(typeid(*this));
}

bool Component::isActiveAndEnabled() const { return m_enabled && m_gameObject->activeInHierarchy(); }

void Component::SetEnabled(bool enabled) {
    if (m_enabled == enabled) return;
    // Stored before the world is told, so code run from there already sees the new value.
    m_enabled = enabled;
    // Without an awake component on an active object, only the flag changes.
    if (!m_gameObject || !m_awoken || !m_gameObject->activeInHierarchy()) return;
    World& w = world();
    if (enabled) {
        w.EnableComponent(*this);
    } else {
        w.DisableComponent(*this);
    }
}

TaskHandle Component::StartTask(TimedTask task) { return world().tasks().Start(std::move(task), id()); }
void Component::StopTask(TaskHandle handle) { world().tasks().Stop(handle); }
void Component::StopAllTasks() { world().tasks().StopOwnedBy(id()); }

}  // namespace engine
