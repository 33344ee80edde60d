#pragma once
// Opens the settings pop-up.
#include "platform/core/component.h"

class SettingsButton : public engine::Component {
public:
    static constexpr const char* POPUP_PATH = "Prefabs/Popups/PopUpSettings";

    // Bound to the button's click.
    void OnPress();
};
