#include "crowd/control/control_ftue.h"

#include "flow/game_manager/game_manager.h"

void ControlFTUE::GOEvent() { GameManager::Instance()->StartGame(); }
