#include "game_registration.h"

void RegisterAllComponents() {}
