#pragma once
// Every scene object and component registers in one process-wide table so that
// handles can tell a live target from a destroyed one without dangling.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/core/assert.h"
#include "platform/core/slot_id.h"

namespace engine {

class Object;
using ObjectId = SlotId<Object>;

class Object {
public:
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    ObjectId id() const { return m_id; }
    // Looks up a live object; nullptr once it has been destroyed.
    static Object* Resolve(ObjectId id);
    static size_t LiveCount();

protected:
    Object();

private:
    ObjectId m_id;
};

// A checked reference to an object or component: reads empty once the target is gone.
template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* target) : m_id(target ? static_cast<const Object*>(target)->id() : ObjectId{}) {}

    T* get() const { return m_id.valid() ? static_cast<T*>(Object::Resolve(m_id)) : nullptr; }
    // Dereferencing an empty or dead handle is a broken contract: test it first.
    T* operator->() const {
        T* target = get();
        ENGINE_ASSERT_MSG(target != nullptr, "dereferenced a handle whose target is gone");
        return target;
    }
    T& operator*() const {
        T* target = get();
        ENGINE_ASSERT_MSG(target != nullptr, "dereferenced a handle whose target is gone");
        return *target;
    }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Handle& o) const { return m_id == o.m_id; }
    bool operator==(const T* p) const { return get() == p; }
    ObjectId id() const { return m_id; }
    void reset() { m_id = {}; }

private:
    ObjectId m_id;
};

}  // namespace engine
