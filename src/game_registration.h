#pragma once
// Registers every component type of the engine and the game with the asset loader.
// Idempotent; the executable and the tests call it before loading assets.
void RegisterAllComponents();

#include <string>
// Assets the game cannot start without; false with error naming the file and field.
bool CheckRequiredAssets(std::string& error);
