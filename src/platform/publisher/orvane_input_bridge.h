#pragma once
// Lets the publisher layer's pointer-button queries (Orvane::Core().GetMouseButton...)
// answer from the input system of the current world. With no world, or a world
// without input, every button reads up.
namespace engine {

void InstallOrvaneInputProvider();

}  // namespace engine
