#pragma once
// Engine services (input, physics, drawing) plug into the frame at fixed points.

namespace engine {

class World;

class WorldSystem {
public:
    virtual ~WorldSystem() = default;
    // Step 1 of the frame: gather input.
    virtual void BeginFrame(World& /*world*/) {}
    // Step 2, after FixedUpdate: advance the simulation one fixed step and dispatch its events.
    virtual void FixedStep(World& /*world*/, float /*dt*/) {}
    // Step 6: draw the scene and the interface.
    virtual void Draw(World& /*world*/) {}
    // Step 7, after deferred destruction.
    virtual void EndFrame(World& /*world*/) {}
};

}  // namespace engine
