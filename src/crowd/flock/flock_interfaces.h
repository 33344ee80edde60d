#pragma once
// How the toolkit flock talks to whatever moves its objects.
#include <functional>

#include "platform/core/vector.h"

namespace engine {
class Transform;
}

namespace ZBGameplay {

class FlockAgent;

// The object a flock follows.
class IFlockLead {
public:
    virtual ~IFlockLead() = default;
    virtual engine::Vector3 GetVelocity() = 0;
    virtual engine::Transform& GetTransform() = 0;
};

// What moves one follower.
class IFlockableAgent {
public:
    virtual ~IFlockableAgent() = default;
    virtual void SetVelocity(engine::Vector3 velocity) = 0;
    virtual engine::Vector3 GetCurrentVelocity() = 0;
};

using CanAgentDoSomething = std::function<bool(FlockAgent* agent)>;

}  // namespace ZBGameplay
