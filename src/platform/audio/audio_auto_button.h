#pragma once
// Plays the sound list's AutoButton click whenever the primary pointer goes down on
// a selectable control, unless sound effects are off or the control's object is
// tagged DONT_TRIGGER_AUTO_SOUND_TAG. One of these in the main scene covers every control.
#include "platform/core/component.h"

namespace ZBAudio {

class AudioAutoButton : public engine::Component {
public:
    static constexpr const char* DONT_TRIGGER_AUTO_SOUND_TAG = "DontTriggerAutoButtonSound";

protected:
    void LateUpdate() override;
};

}  // namespace ZBAudio
