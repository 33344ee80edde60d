#pragma once
// Registers the crowd's components (flocking, pawns, the development scene's pieces)
// and the run report's crowd section.
void RegisterCrowdComponents();
