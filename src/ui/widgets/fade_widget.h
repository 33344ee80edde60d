#pragma once
// Fades a UI subtree in or out through the canvas group on its object, with an
// optional background image whose colour fades along. A faded-out widget is
// deactivated so it stops taking the pointer.
#include <array>
#include <cstdint>
#include <functional>
#include <utility>

#include "platform/core/color.h"
#include "platform/core/component.h"
#include "platform/core/field_table.h"
#include "platform/core/object.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "util/tween/zb_ease.h"

class FadeWidget : public engine::Component {
public:
    enum class FadeAction : int32_t { NOTHING = 0, FADE_IN = 1, FADE_OUT = 2 };
    using Callback = std::function<void()>;

    static void DescribeFields(engine::FieldTable<FadeWidget>& t) {
        t.Field("m_opaqueColor", &FadeWidget::m_opaqueColor)
            .Field("m_transparentColor", &FadeWidget::m_transparentColor)
            .Field("m_backgroundImage", &FadeWidget::m_backgroundImage)
            .Field("m_fadeTimeMs", &FadeWidget::m_fadeTimeMs)
            .Field("m_fadeType", &FadeWidget::m_fadeType)
            .Field("m_fadeActionOnStart", &FadeWidget::m_fadeActionOnStart);
    }

    // An ease of NONE means the widget's own; a negative time means its own duration.
    // FADE_IN and FADE_OUT call fadeCompleteCallback when they end; NOTHING hides
    // the widget at once and never calls it. A fade asked for before the first tick
    // replaces the start action.
    void Fade(FadeAction fadeAction, Callback fadeCompleteCallback = {},
              ZBGameplay::ZBEase::Type easeType = ZBGameplay::ZBEase::NONE, int timeOverrideMs = -1);

    engine::Color m_opaqueColor = engine::Color::black();
    engine::Color m_transparentColor{0.0f, 0.0f, 0.0f, 0.0f};
    engine::Handle<engine::Image> m_backgroundImage;
    int m_fadeTimeMs = 300;
    ZBGameplay::ZBEase::Type m_fadeType = ZBGameplay::ZBEase::LINEAR;
    FadeAction m_fadeActionOnStart = FadeAction::NOTHING;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void RunFade(engine::Color startColour, engine::Color endColour, float startAlpha, float endAlpha, float seconds,
                 ZBGameplay::ZBEase::Type ease, Callback onEnd);
    void Hide();
    void StopFades();
    engine::CanvasGroup* Group();

    engine::Handle<engine::CanvasGroup> m_canvasGroup;
    engine::TaskHandle m_alphaTask;
    engine::TaskHandle m_colourTask;
    bool m_fadedBeforeStart = false;
};

template <>
struct engine::EnumNames<FadeWidget::FadeAction> {
    using A = FadeWidget::FadeAction;
    static constexpr bool defined = true;
    static constexpr std::array<std::pair<A, const char*>, 3> values{{
        {A::NOTHING, "NOTHING"},
        {A::FADE_IN, "FADE_IN"},
        {A::FADE_OUT, "FADE_OUT"},
    }};
};
