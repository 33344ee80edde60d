#pragma once

namespace engine {

// Registers the components that carry drawing data (Renderer, SpriteRenderer,
// Graphic, CanvasGroup) so scenes and templates can name them.
void RegisterRenderDataComponents();

// Registers the drawing components scenes declare: Camera, MeshRenderer, Light,
// Outline, LineRenderer, ParticleSystem.
void RegisterRenderComponents();

}  // namespace engine
