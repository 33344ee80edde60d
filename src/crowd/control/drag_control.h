#pragma once
// Reports how far the finger moved since the previous frame while a touch area is
// pressed (screen widths times m_factor), to an IDragControllable. Like the joystick,
// nothing is reported until the finger first moves further than the dead zone from
// the press point; from then on every frame reports.
//
// Editor fields: "m_deadZone" (screen widths, default 0.05), "m_factor" (default 1).
#include "crowd/control/controllables.h"
#include "crowd/control/finger_offset_control.h"

namespace ZBGameplay {

class DragControl : public FingerOffsetControl<IDragControllable, DragControl> {
public:
    DragControl() : FingerOffsetControl(true, Listening::WhileAlive) {}
};

}  // namespace ZBGameplay
