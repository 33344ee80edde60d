#pragma once
// Registers the game manager and its marker components by name.
void RegisterGameManagerComponents();
