/*
 * Fills the single registry that ComponentRegistry::Get() returns with name-to-type pairs. The two
 * functions are independent: neither calls the other, so a program that needs both groups calls
 * both.
 */
#include "platform/render/render_registration.h"

#include "platform/core/component_registry.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/line_renderer.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/outline.h"
#include "platform/render/particle_system.h"
#include "platform/render/renderer.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/graphic.h"

namespace engine {

void RegisterRenderDataComponents() {
    ComponentRegistry& registry = ComponentRegistry::Get();
    // The strings are what scenes and templates refer to, so a renamed class has to keep its old
    // string or existing data no longer finds it.
    registry.Register<Renderer>("Renderer");
    registry.Register<SpriteRenderer>("SpriteRenderer");
    registry.Register<Graphic>("Graphic");
    registry.Register<CanvasGroup>("CanvasGroup");
}

void RegisterRenderComponents() {
    ComponentRegistry& registry = ComponentRegistry::Get();
    registry.Register<Camera>("Camera");
    registry.Register<MeshRenderer>("MeshRenderer");
    registry.Register<Light>("Light");
    registry.Register<Outline>("Outline");
    registry.Register<LineRenderer>("LineRenderer");
    registry.Register<ParticleSystem>("ParticleSystem");
}

}  // namespace engine
