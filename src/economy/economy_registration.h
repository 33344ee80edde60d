#pragma once
// Registers the economy's scene components (banks, resources, score, experience,
// upgrades) with the component registry.
void RegisterEconomyComponents();
