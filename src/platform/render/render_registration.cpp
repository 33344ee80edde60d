#include "platform/render/render_registration.h"

#include "platform/core/component_registry.h"
#include "platform/render/renderer.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/graphic.h"

namespace engine {

void RegisterRenderDataComponents() {
    ComponentRegistry& registry = ComponentRegistry::Get();
    registry.Register<Renderer>("Renderer");
    registry.Register<SpriteRenderer>("SpriteRenderer");
    registry.Register<Graphic>("Graphic");
    registry.Register<CanvasGroup>("CanvasGroup");
}

}  // namespace engine
