#pragma once
// A message over the whole game for a few seconds, for what the player must hear
// about but cannot act on (a stage that could not be loaded). Drawn by the UI system
// above everything; it takes no input. One per world: a new notice replaces the old.
#include <string>

#include "platform/core/vector.h"
#include "platform/ui/ui_draw_list.h"

namespace engine {

class World;

class ErrorNotice {
public:
    static constexpr float kDefaultSeconds = 6.0f;

    // Shows text in world for seconds of unscaled game time.
    static void Show(World& world, std::string text, float seconds = kDefaultSeconds);
    // The notice showing in world now; empty when none.
    static const std::string& Current(World& world);

    // The UI system's part: counts the notice down and draws it.
    void Advance(float unscaledDeltaTime);
    void Draw(UiDrawList& list, Vector2 screenSize) const;
    bool showing() const { return !m_text.empty(); }
    const std::string& text() const { return m_text; }

private:
    std::string m_text;
    float m_remaining = 0.0f;
};

}  // namespace engine
