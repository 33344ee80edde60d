#pragma once
// A control's reference to its controllable. When the controllable is a component the
// reference is checked, so a destroyed one reads empty instead of dangling.
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"

namespace ZBGameplay {

template <class Interface>
class ControllableSlot {
public:
    void Set(Interface* controllable) {
        m_raw = controllable;
        auto* component = dynamic_cast<engine::Component*>(controllable);
        m_owner = component;
        m_checked = component != nullptr;
    }
    void Clear() { Set(nullptr); }
    Interface* get() const {
        if (!m_raw || (m_checked && !m_owner)) return nullptr;
        return m_raw;
    }
    explicit operator bool() const { return get() != nullptr; }

private:
    Interface* m_raw = nullptr;
    engine::Handle<engine::Component> m_owner;
    bool m_checked = false;
};

}  // namespace ZBGameplay
