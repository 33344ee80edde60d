/*
 * Turns the zero-based level and stage indices into the label's text, so (0, 2) reads "Level 1 –
 * 3"; without a text component Refresh does nothing.
 */
#include "ui/widgets/level_label.h"

#include "platform/publisher/orvane.h"

std::string LevelLabel::Format(int level, int stage) {
    return "Level " + std::to_string(level + 1) + " \u2013 " + std::to_string(stage + 1);
}

void LevelLabel::Refresh() {
    if (!m_text) m_text = GetComponent<engine::Text>();
    engine::Text* text = m_text.get();
    if (!text) return;
    const engine::ProgressManager& progress = engine::Orvane::GameCore().ProgressManager();
    text->SetText(Format(progress.GetCurrentLevel(), progress.GetCurrentStage()));
}
