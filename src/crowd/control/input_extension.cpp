/*
 * Divides the pointer position by the screen width on both axes, returning zero without a current
 * world or a positive width; at width 1000, pixel (500, 1500) becomes (0.5, 1.5).
 */
#include "crowd/control/input_extension.h"

#include "platform/core/world.h"
#include "platform/input/input_system.h"

namespace ZBGameplay {

engine::Vector2 InputExtension::unescaledMousePosition() {
    engine::World* world = engine::World::Current();
    if (!world) return engine::Vector2::zero();
    const engine::InputSystem& input = engine::InputSystem::Of(*world);
    const float width = static_cast<float>(input.ScreenWidth());
    if (!(width > 0.0f)) return engine::Vector2::zero();
    return input.PointerPosition() / width;
}

}  // namespace ZBGameplay
