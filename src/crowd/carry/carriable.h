#pragma once
// What a crowd pawn needs of the goods it carries. The goods (items/) implement it, so
// the crowd does not depend on their code.
#include "platform/core/vector.h"

namespace engine {
class Component;
class Rigidbody;
}  // namespace engine
class FlockAgentPawn;

class ICarriable {
public:
    virtual ~ICarriable() = default;
    // A free place to hold it is left.
    virtual bool CanBePickedUp() const = 0;
    // Large goods: held with the pelvis and one hand.
    virtual bool PelvisCarried() const = 0;
    // Holds the item at its free place nearest to hand; otherHand (may be null) is the
    // second body of a large item.
    virtual void AttachTo(engine::Rigidbody* hand, FlockAgentPawn* pawn, engine::Rigidbody* otherHand) = 0;
    // Every place the pawn holds is let go of (the pawn hears ReleaseItem).
    virtual void PawnLetsGo(FlockAgentPawn* pawn) = 0;
    // Asks the item to fly to the zone's bin; durationMs is the flight's length.
    virtual void RequestDelivery(engine::Component* deliveryZone, float durationMs) = 0;
    virtual float AverageSpeedOverLastNSeconds(float seconds) const = 0;
    virtual engine::Vector3 CarriablePosition() const = 0;
};
