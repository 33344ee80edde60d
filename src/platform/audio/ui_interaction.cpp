/*
 * Answers questions about selection and clicks by calling functions that other layers install in
 * one shared Providers object. A query whose provider is not installed answers null or false
 * instead of calling an empty std::function, which would throw.
 */
#include "platform/audio/ui_interaction.h"

namespace engine::UiInteraction {
namespace {
struct Providers {
    std::function<GameObject*()> selected;
    std::function<bool(const GameObject&)> selectable;
    std::function<bool()> pointerDown;
};
// Built on first use, so a provider can be installed even during static initialization.
Providers& Get() {
    static Providers providers;
    return providers;
}
}  // namespace

void SetSelectedObjectProvider(std::function<GameObject*()> provider) { Get().selected = std::move(provider); }
void SetSelectableTest(std::function<bool(const GameObject&)> test) { Get().selectable = std::move(test); }
void SetPointerDownProvider(std::function<bool()> provider) { Get().pointerDown = std::move(provider); }
void Reset() { Get() = Providers{}; }

GameObject* CurrentSelectedObject() { return Get().selected ? Get().selected() : nullptr; }
bool HasSelectable(const GameObject& object) { return Get().selectable && Get().selectable(object); }
bool PrimaryPointerDownThisFrame() { return Get().pointerDown && Get().pointerDown(); }

GameObject* SelectableClickedThisFrame() {
    // The pointer is asked first, so frames without a press never call the selection providers.
    if (!PrimaryPointerDownThisFrame()) return nullptr;
    GameObject* selected = CurrentSelectedObject();
    return selected && HasSelectable(*selected) ? selected : nullptr;
}

}  // namespace engine::UiInteraction
