/*
 * Ties each UI component class to the string it is known by in ComponentRegistry, all in one
 * function that depends on nothing but the registry.
 */
#include "platform/ui/ui_registration.h"

#include "platform/core/component_registry.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_mask.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"

namespace engine {

void RegisterUiComponents() {
    ComponentRegistry& registry = ComponentRegistry::Get();
    // The string is what scenes and templates refer to, so it has to stay the same even if the C++
    // class is renamed.
    registry.Register<Canvas>("Canvas");
    registry.Register<CanvasScaler>("CanvasScaler");
    registry.Register<RectTransform>("RectTransform");
    registry.Register<Image>("Image");
    registry.Register<Text>("Text");
    registry.Register<Selectable>("Selectable");
    registry.Register<Button>("Button");
    registry.Register<RectMask2D>("RectMask2D");
    registry.Register<EventSystem>("EventSystem");
    // Also among the tween-written data holders; the first registration of a name stands.
    registry.Register<CanvasGroup>("CanvasGroup");
}

}  // namespace engine
