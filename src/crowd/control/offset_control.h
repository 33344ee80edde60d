#pragma once
// Reports the finger's offset from its press point while a touch area is pressed
// (screen widths times m_factor), to an IOffsetControllable: the joystick without a
// follow distance and without a graphic. Nothing is reported until the offset first
// leaves the dead zone; from then on every frame reports until the release. It
// listens only while enabled; disabling it while down stops the controllable.
//
// Editor fields: "m_deadZone" (screen widths, default 0.05), "m_factor" (default 1).
#include "crowd/control/controllables.h"
#include "crowd/control/finger_offset_control.h"

namespace ZBGameplay {

class OffsetControl : public FingerOffsetControl<IOffsetControllable, OffsetControl> {
public:
    OffsetControl() : FingerOffsetControl(false, Listening::WhileEnabled) {}

protected:
    // A finger already down when the control comes up takes effect at once.
    void Start() override {
        if (controllable() && TouchArea::IsInputDown()) Press();
    }
};

}  // namespace ZBGameplay
