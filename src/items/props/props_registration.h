#pragma once
// Registers the level props and prop utilities with the component registry.
void RegisterPropsComponents();
