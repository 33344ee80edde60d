#pragma once
// Registers the goods, the truck and the coins with the asset loader, and the run
// report's "items" section. Idempotent.
void RegisterItemsComponents();
