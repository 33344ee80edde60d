#pragma once
// Registers the scene, scenario and level-order components by name.
void RegisterLevelsComponents();
