/*
 * Keeps one timed message per world and draws it as a card near the top of the screen. Show fills
 * the notice reached through the UI system, Advance counts it down, and Draw wraps and paints it.
 * Empty text is the one sign that nothing is showing, so expiry clears the text and both Advance
 * and Draw return early on it.
 */
#include "platform/ui/error_notice.h"

#include <algorithm>
#include <vector>

#include "platform/core/world.h"
#include "platform/ui/ui_system.h"

namespace engine {

void ErrorNotice::Show(World& world, std::string text, float seconds) {
    ErrorNotice& notice = UiSystem::Of(world).errorNotice();
    notice.m_text = std::move(text);
    notice.m_remaining = seconds;
}

// The reference is to the live text, so a later Show or Advance can change it under the caller.
const std::string& ErrorNotice::Current(World& world) { return UiSystem::Of(world).errorNotice().text(); }

void ErrorNotice::Advance(float unscaledDeltaTime) {
    if (m_text.empty()) return;
    m_remaining -= unscaledDeltaTime;
    if (m_remaining <= 0.0f) m_text.clear();
}

namespace {

// Breaks text into lines no wider than width at the given size; a word wider than a
// line (a long file path) is broken after its last '/' that fits, or anywhere.
std::vector<std::string> WrapLines(const std::string& text, float size, float width) {
    auto fits = [&](const std::string& s) { return UiFont::Measure(s, size, false).x <= width; };
    std::vector<std::string> lines;
    std::string line;
    size_t start = 0;
    // After the last word start becomes size + 1, which ends the loop; a text ending in a space
    // first gets one more pass with an empty word.
    while (start <= text.size()) {
        size_t end = text.find(' ', start);
        if (end == std::string::npos) end = text.size();
        std::string word = text.substr(start, end - start);
        start = end + 1;
        const std::string candidate = line.empty() ? word : line + " " + word;
        if (fits(candidate)) {
            line = candidate;
            continue;
        }
        if (!line.empty()) lines.push_back(line);
        line.clear();
        while (!word.empty() && !fits(word)) {
            size_t cut = word.size() - 1;
            while (cut > 1 && !fits(word.substr(0, cut))) --cut;
            // The search covers just the piece that fits, and the slash stays at its end: if ten
            // characters of "assets/levels/one.json" fit, the cut moves back to 7 and leaves
            // "assets/". A slash at index 0 is ignored.
            const size_t slash = word.rfind('/', cut - 1);
            if (slash != std::string::npos && slash > 0) cut = slash + 1;
            lines.push_back(word.substr(0, cut));
            word = word.substr(cut);
        }
        // The rest of a broken word opens the next line, so following words can still join it.
        line = word;
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

}  // namespace

void ErrorNotice::Draw(UiDrawList& list, Vector2 screenSize) const {
    if (m_text.empty()) return;
    list.SetClip({0.0f, 0.0f, screenSize.x, screenSize.y});
    const float width = screenSize.x * 0.86f;
    const float size = std::max(12.0f, screenSize.y * 0.022f);
    // Long paths would run off the card: at most eight lines are shown.
    std::vector<std::string> lines = WrapLines(m_text, size, width * 0.9f);
    if (lines.size() > 8) lines.resize(8);
    const float lineHeight = size * 1.3f;
    // One text size of padding goes above and below: two lines at size 20 take 52 + 40 = 92
    // pixels.
    const float height = lineHeight * static_cast<float>(lines.size()) + size * 2.0f;
    const UiRect card{(screenSize.x - width) * 0.5f, screenSize.y * 0.12f, width, height};
    list.AddRoundedRect(card, size * 0.6f, {0.55f, 0.08f, 0.1f, 0.94f});
    const Color ink{1.0f, 1.0f, 1.0f, 1.0f};
    float y = card.y + size;
    for (const std::string& line : lines) {
        const float lineWidth = UiFont::Measure(line, size, false).x;
        list.AddText({card.x + (width - lineWidth) * 0.5f, y}, line, size, false, false, ink);
        y += lineHeight;
    }
}

}  // namespace engine
