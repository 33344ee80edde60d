#pragma once
// Which UI control is selected. A press on an interactable selectable control
// selects it; a press anywhere else (on no control, or on a non-interactable one)
// clears the selection. Code reads it to tell where the last press went.
//
//   GameObject* selected = engine::EventSystem::current()->currentSelectedGameObject();
#include "platform/core/object.h"
#include "platform/core/singleton_component.h"

namespace engine {

class EventSystem : public SingletonComponent<EventSystem> {
public:
    // The world's event system (created on first use).
    static EventSystem* current() { return Instance(); }

    GameObject* currentSelectedGameObject() const { return m_selected.get(); }
    void SetSelectedGameObject(GameObject* selected) { m_selected = selected; }

private:
    Handle<GameObject> m_selected;
};

}  // namespace engine
