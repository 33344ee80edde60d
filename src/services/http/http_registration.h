#pragma once
// Registers the HTTP client's scene components with the component registry.
void RegisterHttpComponents();
