/*
 * Starts the round if a RoundControl can be found, otherwise does nothing.
 */
#include "crowd/control/control_ftue.h"

#include "flow/round_control.h"

void ControlFTUE::GOEvent() {
    if (RoundControl* round = RoundControl::Find()) round->StartGame();
}
