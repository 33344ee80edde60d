/*
 * Fills the shared component registry in two passes, first the component types and then the
 * methods that events can call by name. Its last step hands world-following UI a function that
 * finds a canvas through the screen manager. The function looks the manager up when it is called,
 * so the manager need not exist while registration runs.
 */
#include "ui/widgets/widgets_registration.h"

#include "economy/indicators/on_screen_indicators.h"
#include "economy/indicators/ui_follow_world_space_object.h"
#include "platform/core/component_registry.h"
#include "ui/popups/pop_up_full_screen_fade.h"
#include "ui/popups/pop_up_pause.h"
#include "ui/popups/pop_up_settings.h"
#include "ui/screens/screen_manager.h"
#include "ui/widgets/fade_widget.h"
#include "ui/widgets/fake_splash_screen.h"
#include "ui/widgets/level_label.h"
#include "ui/widgets/settings_button.h"
#include "ui/widgets/sound_toggle_widget.h"
#include "ui/widgets/start_button.h"
#include "ui/widgets/text_writer.h"

void RegisterWidgetComponents() {
    auto& registry = engine::ComponentRegistry::Get();
    // The string is given separately from the C++ type, so renaming a class does not change its
    // registered name. Data that refers to a component by name depends on the string staying the
    // same.
    registry.Register<FadeWidget>("FadeWidget");
    registry.Register<SoundToggleWidget>("SoundToggleWidget");
    registry.Register<FakeSplashScreen>("FakeSplashScreen");
    registry.Register<LevelLabel>("LevelLabel");
    registry.Register<ZBGameplay::TextWriter>("TextWriter");
    registry.Register<StartButton>("StartButton");
    registry.Register<SettingsButton>("SettingsButton");
    registry.Register<PopUpFullScreenFade>("PopUpFullScreenFade");
    registry.Register<PopUpSettings>("PopUpSettings");
    registry.Register<PopUpPause>("PopUpPause");
    registry.Register<OnScreenIndicators>("OnScreenIndicators");
    registry.Register<UIFollowWorldSpaceObject>("UIFollowWorldSpaceObject");

    // What buttons and other bound events call.
    registry.Method<SoundToggleWidget>("OnPress", &SoundToggleWidget::OnPress);
    // The same method name as on the sound switch; the class given as template argument tells the
    // two apart.
    registry.Method<SettingsButton>("OnPress", &SettingsButton::OnPress);
    registry.Method<StartButton>("OnMouseDown", &StartButton::OnMouseDown);
    // Only the two TextWriter operations without parameters are listed; SetText needs a message,
    // so code has to call it.
    registry.Method<ZBGameplay::TextWriter>("FinishMessage", &ZBGameplay::TextWriter::FinishMessage);
    registry.Method<ZBGameplay::TextWriter>("ClearMessage", &ZBGameplay::TextWriter::ClearMessage);
    registry.Method<PopUpSettings>("OnSoundTogglePressed", &PopUpSettings::OnSoundTogglePressed);
    registry.Method<PopUpSettings>("OnHapticTogglePressed", &PopUpSettings::OnHapticTogglePressed);
    registry.Method<PopUpSettings>("OnClosePressed", &PopUpSettings::OnClosePressed);
    registry.Method<PopUpSettings>("OnEmailPressed", &PopUpSettings::OnEmailPressed);
    registry.Method<PopUpSettings>("OnPrivacyPolicyPressed", &PopUpSettings::OnPrivacyPolicyPressed);
    registry.Method<PopUpPause>("OnResumePressed", &PopUpPause::OnResumePressed);
    registry.Method<PopUpPause>("OnRestartPressed", &PopUpPause::OnRestartPressed);
    registry.Method<PopUpPause>("OnQuitPressed", &PopUpPause::OnQuitPressed);
    registry.Method<OnScreenIndicators>("Show", &OnScreenIndicators::Show);
    registry.Method<OnScreenIndicators>("Hide", &OnScreenIndicators::Hide);
    registry.Method<OnScreenIndicators>("ClearAllTargets", &OnScreenIndicators::ClearAllTargets);
    registry.Method<UIFollowWorldSpaceObject>("Place", &UIFollowWorldSpaceObject::Place);

    UIFollowWorldSpaceObject::SetDefaultCanvasProvider([]() -> engine::Canvas* {
        // Existence is tested before Instance is used, so a call made while there is no screen
        // manager yields null. The caller has to cope with having no canvas.
        if (!ZBUserInterface::ScreenManager::Exist()) return nullptr;
        return ZBUserInterface::ScreenManager::Instance()->GetCanvas();
    });
}
