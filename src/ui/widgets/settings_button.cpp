/*
 * Asks the pop-up system for the settings prefab on each press.
 */
#include "ui/widgets/settings_button.h"

#include "platform/publisher/pop_up_base.h"

void SettingsButton::OnPress() { engine::PopUpBase::ShowPopup(POPUP_PATH); }
