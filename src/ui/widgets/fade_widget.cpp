/*
 * Fades a widget with two timed tasks side by side, one for the background image's colour and one
 * for the canvas group's alpha. Fade settles direction, ease and time, and RunFade starts the
 * tasks. Only the alpha task carries the end callback, so a fade can report its end without an
 * image.
 */
#include "ui/widgets/fade_widget.h"

#include "platform/core/game_object.h"
#include "util/tween/timed_task_utils.h"

using ZBGameplay::TimedTaskUtils;
using ZBGameplay::ZBEase;

void FadeWidget::Start() {
    m_canvasGroup = GetComponent<engine::CanvasGroup>();
    // A fade asked for before the first tick wins: running the start action over it
    // would drop the caller's fade and its callback.
    if (m_fadedBeforeStart) return;
    // NONE and -1 select the widget's own ease and time.
    Fade(m_fadeActionOnStart, {}, ZBEase::NONE, -1);
}

void FadeWidget::OnDestroy() { StopFades(); }

// A fade may be asked for before the first tick (the widget was inactive until now).
engine::CanvasGroup* FadeWidget::Group() {
    if (!m_canvasGroup) m_canvasGroup = GetComponent<engine::CanvasGroup>();
    return m_canvasGroup.get();
}

void FadeWidget::Fade(FadeAction fadeAction, Callback fadeCompleteCallback, ZBEase::Type easeType, int timeOverrideMs) {
    if (!started()) m_fadedBeforeStart = true;
    ZBEase::Type ease = easeType == ZBEase::NONE ? m_fadeType : easeType;
    // Zero is a real override and only a negative value falls back: with m_fadeTimeMs at 500, 0
    // gives 0 seconds and -1 gives 0.5.
    int milliseconds = timeOverrideMs >= 0 ? timeOverrideMs : m_fadeTimeMs;
    float seconds = static_cast<float>(milliseconds) / 1000.0f;
    switch (fadeAction) {
        case FadeAction::FADE_IN:
            // An earlier Hide leaves the object inactive, so it has to be switched on again.
            gameObject().SetActive(true);
            RunFade(m_transparentColor, m_opaqueColor, 0.0f, 1.0f, seconds, ease, std::move(fadeCompleteCallback));
            break;
        case FadeAction::FADE_OUT:
            gameObject().SetActive(true);
            RunFade(m_opaqueColor, m_transparentColor, 1.0f, 0.0f, seconds, ease,
                    [this, done = std::move(fadeCompleteCallback)] {
                        // Hidden before the caller's callback runs, so a new fade started there is
                        // not undone by this Hide.
                        Hide();
                        if (done) done();
                    });
            break;
        // Hides at once, without a fade and without running the callback.
        case FadeAction::NOTHING: Hide(); break;
        default: break;
    }
}

void FadeWidget::RunFade(engine::Color startColour, engine::Color endColour, float startAlpha, float endAlpha,
                         float seconds, ZBEase::Type ease, Callback onEnd) {
    if (engine::Image* image = m_backgroundImage.get()) {
        // Stops the earlier task first, so that two fades do not write the same colour.
        StopTask(m_colourTask);
        m_colourTask = StartTask(TimedTaskUtils::LerpGraphicColour(image, startColour, endColour, seconds, ease));
    }
    StopTask(m_alphaTask);
    m_alphaTask = StartTask(
        TimedTaskUtils::LerpAlpha(Group(), startAlpha, endAlpha, seconds, ease, {}, std::move(onEnd), true, false));
}

void FadeWidget::Hide() {
    gameObject().SetActive(false);
    if (engine::CanvasGroup* group = Group()) group->SetAlpha(0.0f);
}

void FadeWidget::StopFades() {
    // The fade-out's end step captures this, so no task may outlive the widget.
    StopTask(m_colourTask);
    StopTask(m_alphaTask);
    m_colourTask = {};
    m_alphaTask = {};
}
