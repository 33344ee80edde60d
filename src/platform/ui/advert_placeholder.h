#pragma once
// The desktop stand-in for a full-screen advert: while the publisher layer shows
// its placeholder, the UI draws a labelled card over everything and new presses go
// to neither the UI nor the game, as they would not with a real advert on screen.
#include "platform/core/vector.h"
#include "platform/ui/ui_draw_list.h"

namespace engine {

// Whether the advert placeholder is up now.
bool AdvertPlaceholderShowing();
// Draws the card over a screen of the given size (pixels) when it is up.
void DrawAdvertPlaceholder(UiDrawList& list, Vector2 screenSize);

}  // namespace engine
