#pragma once
// Registers the screen stack's and the game screens' components by name.
void RegisterScreenComponents();
