#pragma once
// The settings pop-up: a sound-effects switch, a haptics switch (on devices that
// can vibrate) and a close button. The switches write the stored flags at once.
#include "platform/core/field_table.h"
#include "platform/core/object.h"
#include "platform/publisher/pop_up_base.h"
#include "platform/publisher/ui_animator.h"

namespace ZBAudio {
struct AudioClipReference;
}

class PopUpSettings : public engine::PopUpBase {
public:
    static constexpr const char* POPUP_PATH = "Prefabs/Popups/PopUpSettings";
    static constexpr const char* ANIM_SLIDEON = "SlideOn";
    static constexpr const char* ANIM_SLIDEOFF = "SlideOff";
    static constexpr const char* ANIM_ON = "On";
    static constexpr const char* ANIM_OFF = "Off";

    static void DescribeFields(engine::FieldTable<PopUpSettings>& t) {
        t.Inherit<engine::PopUpBase>()
            .Field("m_soundToggle", &PopUpSettings::m_soundToggle)
            .Field("m_hapticToggleGroup", &PopUpSettings::m_hapticToggleGroup)
            .Field("m_hapticToggle", &PopUpSettings::m_hapticToggle)
            .Field("m_feedbackButton", &PopUpSettings::m_feedbackButton)
            .Field("m_privacyPolicyButton", &PopUpSettings::m_privacyPolicyButton);
    }

    // Bound to the pop-up's buttons in its template.
    void OnSoundTogglePressed();
    void OnHapticTogglePressed();
    void OnClosePressed();
    void OnEmailPressed();
    void OnPrivacyPolicyPressed() {}
    // The back control is the close button.
    void OnBackPressed() override { OnClosePressed(); }

    engine::Handle<engine::UIAnimator> m_soundToggle;
    engine::Handle<engine::GameObject> m_hapticToggleGroup;
    engine::Handle<engine::UIAnimator> m_hapticToggle;
    engine::Handle<engine::GameObject> m_feedbackButton;
    engine::Handle<engine::GameObject> m_privacyPolicyButton;

protected:
    void Start() override;
    // Each switch's flag is made durable as it changes, and once more as the pop-up goes.
    void OnClose() override;

private:
    enum class Sound { Positive, Negative };
    static void PlaySound(Sound sound);
    static void Play(const engine::Handle<engine::UIAnimator>& toggle, const char* state);
};
