/*
 * Makes the player-control components available by name. Register ties a string to a type, and
 * Method ties a string to one member function of a type, so that data can refer to either without
 * knowing the C++ class. The strings are the link to that data: renaming a class here is harmless
 * as long as its string stays the same.
 */
#include "crowd/control/control_registration.h"

#include "crowd/control/control_ftue.h"
#include "crowd/control/drag_control.h"
#include "crowd/control/flock_player_controller.h"
#include "crowd/control/infinity_controls.h"
#include "crowd/control/offset_control.h"
#include "crowd/control/player_controller.h"
#include "crowd/control/swipe_detector.h"
#include "crowd/control/touch_area.h"
#include "crowd/control/virtual_joystick.h"
#include "platform/core/component_registry.h"

void RegisterControlComponents() {
    auto& registry = engine::ComponentRegistry::Get();
    // Names carry no namespace, even for the ZBGameplay types below, so they must stay unique
    // across namespaces.
    registry.Register<FlockPlayerController>("FlockPlayerController");
    registry.Register<PlayerController>("PlayerController");
    registry.Register<ControlFTUE>("ControlFTUE");
    // The control tutorial's animation or button starts the round through this.
    registry.Method<ControlFTUE>("GOEvent", &ControlFTUE::GOEvent);
    registry.Register<ZBGameplay::TouchArea>("TouchArea");
    registry.Register<ZBGameplay::VirtualJoystick>("VirtualJoystick");
    // The method name is given together with its type, which lets DragControl and OffsetControl
    // both offer a ResetOffset.
    registry.Method<ZBGameplay::VirtualJoystick>("ResetStickPosition",
                                                 &ZBGameplay::VirtualJoystick::ResetStickPosition);
    registry.Register<ZBGameplay::DragControl>("DragControl");
    registry.Method<ZBGameplay::DragControl>("ResetOffset", &ZBGameplay::DragControl::ResetOffset);
    registry.Register<ZBGameplay::OffsetControl>("OffsetControl");
    registry.Method<ZBGameplay::OffsetControl>("ResetOffset", &ZBGameplay::OffsetControl::ResetOffset);
    registry.Register<ZBGameplay::InfinityControls>("InfinityControls");
    registry.Register<ZBGameplay::SwipeDetector>("SwipeDetector");
}
