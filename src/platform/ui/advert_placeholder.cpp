/*
 * Dims the screen and draws a centred card with a label and a countdown, from state that another
 * layer owns. The state is read through one process-wide function pointer on each call, so nothing
 * is cached here and a draw shows what the source reports at that moment.
 */
#include "platform/ui/advert_placeholder.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace engine {
namespace {
AdvertPlaceholderSource g_source = nullptr;
const AdvertPlaceholderView& Current() {
    // This fallback has showing false, so callers need no null check; being static, it outlives
    // the returned reference.
    static const AdvertPlaceholderView none;
    return g_source ? g_source() : none;
}
}  // namespace

void SetAdvertPlaceholderSource(AdvertPlaceholderSource source) { g_source = source; }

bool AdvertPlaceholderShowing() { return Current().showing; }

void DrawAdvertPlaceholder(UiDrawList& list, Vector2 screenSize) {
    const AdvertPlaceholderView& state = Current();
    if (!state.showing) return;
    list.SetClip({0.0f, 0.0f, screenSize.x, screenSize.y});
    list.AddRect({0.0f, 0.0f, screenSize.x, screenSize.y}, {0.05f, 0.05f, 0.08f, 0.92f});

    const float width = screenSize.x * 0.84f;
    // The width limit matters on tall screens: 1000 by 2000 gives width 840 and height 588, not
    // 600.
    const float height = std::min(screenSize.y * 0.3f, width * 0.7f);
    const UiRect card{(screenSize.x - width) * 0.5f, (screenSize.y - height) * 0.5f, width, height};
    list.AddRoundedRect(card, height * 0.08f, {0.97f, 0.97f, 0.95f, 1.0f});

    const Color ink{0.15f, 0.15f, 0.2f, 1.0f};
    // The label names the advert kind and its place; shrink it until it fits the card.
    float size = height * 0.12f;
    const float room = width * 0.9f;
    const float measured = UiFont::Measure(state.label, size, true).x;
    if (measured > room && measured > 0.0f) size *= room / measured;
    Vector2 labelSize = UiFont::Measure(state.label, size, true);
    list.AddText({card.x + (width - labelSize.x) * 0.5f, card.y + height * 0.25f}, state.label, size, true, false, ink);

    // Rounding up keeps 1 on the card until the time has run out: 0.2 left reads 1, and a negative
    // rest reads 0.
    const int seconds = static_cast<int>(std::ceil(std::max(0.0f, state.remainingSeconds)));
    const std::string countdown = std::to_string(seconds);
    const float countSize = height * 0.22f;
    Vector2 countExtent = UiFont::Measure(countdown, countSize, false);
    list.AddText({card.x + (width - countExtent.x) * 0.5f, card.y + height * 0.55f}, countdown, countSize, false, false,
                 ink);
}

}  // namespace engine
