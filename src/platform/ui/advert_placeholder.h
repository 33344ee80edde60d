#pragma once
// The desktop stand-in for a full-screen advert: while the publisher layer shows
// its placeholder, the UI draws a labelled card over everything and new presses go
// to neither the UI nor the game, as they would not with a real advert on screen.
// The publisher layer sits above the UI, so it tells the UI where to read the state.
#include <string>

#include "platform/core/vector.h"
#include "platform/ui/ui_draw_list.h"

namespace engine {

struct AdvertPlaceholderView {
    bool showing = false;
    std::string label;  // e.g. "ADVERT PLACEHOLDER (rewarded: upgrade_speed)"
    float remainingSeconds = 0.0f;
};
using AdvertPlaceholderSource = const AdvertPlaceholderView& (*)();
// Until a source is set no advert can be up.
void SetAdvertPlaceholderSource(AdvertPlaceholderSource source);

// Whether the advert placeholder is up now.
bool AdvertPlaceholderShowing();
// Draws the card over a screen of the given size (pixels) when it is up.
void DrawAdvertPlaceholder(UiDrawList& list, Vector2 screenSize);

}  // namespace engine
