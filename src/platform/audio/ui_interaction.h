#pragma once
// What the click sound and the selection pulse need to know about the interface,
// without depending on the UI toolkit or the input system: the UI layer installs
// the selection answers and the input layer the pointer answer. Until they do,
// nothing is selected and the pointer never goes down.
#include <functional>

namespace engine {
class GameObject;
}

namespace engine::UiInteraction {

// The UI event system's currently selected object, or null.
void SetSelectedObjectProvider(std::function<GameObject*()> provider);
// Whether an object carries a selectable UI control (button, toggle, slider...).
void SetSelectableTest(std::function<bool(const GameObject&)> test);
// Whether the primary pointer (the first touch, or the left mouse button) went down this frame.
void SetPointerDownProvider(std::function<bool()> provider);
void Reset();

GameObject* CurrentSelectedObject();
bool HasSelectable(const GameObject& object);
bool PrimaryPointerDownThisFrame();

// The selected object when the primary pointer went down this frame on a selectable
// control; null otherwise.
GameObject* SelectableClickedThisFrame();

}  // namespace engine::UiInteraction
