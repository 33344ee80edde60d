#pragma once
// Registers the player-control components with the asset loader.
void RegisterControlComponents();
