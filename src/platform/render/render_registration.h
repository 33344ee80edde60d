#pragma once

namespace engine {

// Registers the components that carry drawing data (Renderer, SpriteRenderer,
// Graphic, CanvasGroup) so scenes and templates can name them.
void RegisterRenderDataComponents();

}  // namespace engine
