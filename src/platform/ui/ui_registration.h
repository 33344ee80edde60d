#pragma once

namespace engine {

// Registers the UI toolkit's components (Canvas, CanvasScaler, RectTransform, Image,
// Text, Selectable, Button, RectMask2D, EventSystem) so scenes and templates can name
// them. Graphic and CanvasGroup are registered with the drawing data components.
void RegisterUiComponents();

}  // namespace engine
