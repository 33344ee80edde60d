#pragma once
// What a crowd pawn reads from the level's zones. The props that make the zones (jump
// ramps, fans, the truck's delivery area) implement these next to their component,
// so the pawn does not depend on the props' code.
#include "platform/core/vector.h"

// A jump ramp's trigger; its object sits on the "JumpZone" layer.
class PawnJumpZoneSource {
public:
    virtual ~PawnJumpZoneSource() = default;
    virtual float RequiredPush() const = 0;
    virtual float VerticalForce() const = 0;
    virtual float DurationOfHorizontalMotion() const = 0;
};

// A fan area: the wind applied to the pawns inside.
class PawnWindSource {
public:
    virtual ~PawnWindSource() = default;
    virtual engine::Vector3 WindSpeed() const = 0;
};

// A delivery zone: pawns inside never fall (the leader also announces it).
class PawnDeliveryZoneSource {
public:
    virtual ~PawnDeliveryZoneSource() = default;
};
