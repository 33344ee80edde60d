/*
 * Groups the parts of one payout button into a small struct whose setters forward to the animator,
 * text, button or visual behind them, and puts three such structs on one component. Each setter
 * resolves its handle at the moment of the call and does nothing when that gives null, so a button
 * may leave parts unwired. The two DescribeFields functions pair names with members for the field
 * table.
 */
#pragma once
// The three payout buttons of an earnings choice (collect, double, triple) as the
// designers wire them: each button's animator, text, button and visual. It holds the
// configuration only; the pop-up that carries it decides what each press does.
#include <cstdint>
#include <string>
#include <utility>

#include "platform/core/component.h"
#include "platform/core/field_table.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"
#include "platform/publisher/ui_animator.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"

class VideoEarningsButtons : public engine::Component {
public:
    // The values start at 1, so a zeroed value matches none of the three buttons.
    enum class ButtonTypePressed : int32_t { COLLECT = 1, DOUBLE = 2, TRIPLE = 3 };

    struct ButtonConfig {
        engine::Handle<engine::UIAnimator> m_anim;
        engine::Handle<engine::Text> m_text;
        engine::Handle<engine::Button> m_button;
        engine::Handle<engine::GameObject> m_visual;

        static void DescribeFields(engine::FieldTable<ButtonConfig>& t) {
            t.Field("m_anim", &ButtonConfig::m_anim)
                .Field("m_text", &ButtonConfig::m_text)
                .Field("m_button", &ButtonConfig::m_button)
                .Field("m_visual", &ButtonConfig::m_visual);
        }
        void PlayAnimation(std::string_view anim) {
            if (engine::UIAnimator* a = m_anim.get()) a->PlayAnimation(anim);
        }
        // Switches the visual's object only; whether the button takes presses is set separately
        // through SetButtonInteractable.
        void SetActive(bool active) {
            if (engine::GameObject* v = m_visual.get()) v->SetActive(active);
        }
        // Taken by value and moved on, so a caller that passes a temporary string pays for no
        // extra copy.
        void SetButtonText(std::string text) {
            if (engine::Text* t = m_text.get()) t->SetText(std::move(text));
        }
        void SetButtonInteractable(bool interactable) {
            if (engine::Button* b = m_button.get()) b->SetInteractable(interactable);
        }
    };

    // The compiler does not tie the quoted names to the members, so a renamed member needs its
    // string checked by hand.
    static void DescribeFields(engine::FieldTable<VideoEarningsButtons>& t) {
        t.Field("m_doubleButton", &VideoEarningsButtons::m_doubleButton)
            .Field("m_tripleButton", &VideoEarningsButtons::m_tripleButton)
            .Field("m_collectButton", &VideoEarningsButtons::m_collectButton)
            .Field("m_amount", &VideoEarningsButtons::m_amount);
    }

    ButtonConfig m_doubleButton;
    ButtonConfig m_tripleButton;
    ButtonConfig m_collectButton;
    int64_t m_amount = 0;
};
