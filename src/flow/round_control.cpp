/*
 * Keeps the round in its world's registry under the RoundControl type and cross-casts the stored
 * component back to the interface.
 */
#include "flow/round_control.h"

#include <typeinfo>

#include "platform/core/world.h"

RoundControl* RoundControl::Find() {
    engine::World* world = engine::World::Current();
    return world ? dynamic_cast<RoundControl*>(world->GetRegistered(typeid(RoundControl))) : nullptr;
}

void RoundControl::Register(engine::Component& round) { round.world().SetRegistered(typeid(RoundControl), &round); }
