#pragma once
// The services a run of the game opens around its world and closes at the end:
// physics, stored values and analytics in the data directory, sound and haptics.
namespace engine {
class World;
}

struct CommandLine;

// Before the first scene loads. Never fails: a store or a device that cannot be
// used is logged and the run goes on without it.
void OpenGameServices(engine::World& world, const CommandLine& options);
// After the world is gone: saves what is pending and closes the devices.
void CloseGameServices();
