/*
 * Gives each Object an id from one shared slot table: the constructor adds it, the destructor
 * removes it, and Resolve looks it up.
 */
#include "platform/core/object.h"

#include "platform/core/slot_table.h"

namespace engine {
namespace {

SlotTable<Object, ObjectId>& registry() {
    // Built on first use, so objects created during static initialization find it ready.
    static SlotTable<Object, ObjectId> table;
    return table;
}

}  // namespace

Object::Object() : m_id(registry().Add(this)) {}

Object::~Object() { registry().Remove(m_id); }

Object* Object::Resolve(ObjectId id) { return registry().Resolve(id); }

size_t Object::LiveCount() { return registry().live(); }

}  // namespace engine
