/*
 * Fills the shared component registry with the props, pairing each type with a string name. Two of
 * them also expose a method by name, so that it can be called without code knowing the class. The
 * rest are registered as types only.
 */
#include "items/props/props_registration.h"

#include "items/props/animation_trigger_box.h"
#include "items/props/apply_constant_force.h"
#include "items/props/belt_stripes.h"
#include "items/props/breakable_object.h"
#include "items/props/circle_conveyor.h"
#include "items/props/conveyor_belt.h"
#include "items/props/front_doors.h"
#include "items/props/level_zones.h"
#include "items/props/mannequin.h"
#include "items/props/morph_decoration.h"
#include "items/props/pinata.h"
#include "items/props/randomise_colour.h"
#include "items/props/revolving_door.h"
#include "items/props/slide.h"
#include "items/props/time_stopper.h"
#include "items/props/trigger_forwarders.h"
#include "platform/core/component_registry.h"

// The names are literals, not derived from the types: renaming a class leaves its registered name
// as it was, and changing a literal breaks whatever looks the component up by it.
void RegisterPropsComponents() {
    auto& registry = engine::ComponentRegistry::Get();
    registry.Register<FrontDoors>("FrontDoors");
    // The registered method name differs from the member it calls: OpenFrontDoors runs
    // OnOpenFrontDoors.
    registry.Method<FrontDoors>("OpenFrontDoors", &FrontDoors::OnOpenFrontDoors);
    registry.Register<RevolvingDoor>("RevolvingDoor");
    registry.Register<ConveyorBelt>("ConveyorBelt");
    registry.Register<BeltStripes>("BeltStripes");
    registry.Register<CircleConveyor>("CircleConveyor");
    registry.Register<Slide>("Slide");
    registry.Register<FanCollider>("FanCollider");
    registry.Register<JumpZone>("JumpZone");
    registry.Register<ApplyConstantForce>("ApplyConstantForce");
    registry.Register<MorphDecorationManager>("MorphDecorationManager");
    registry.Register<MorphDecoration>("MorphDecoration");
    registry.Register<MorphController>("MorphController");

    registry.Register<Pinata>("Pinata");
    registry.Register<BreakableObject>("BreakableObject");
    registry.Register<Mannequin>("Mannequin");
    registry.Register<AnimationTriggerBox>("AnimationTriggerBox");
    registry.Register<RandomiseColour>("RandomiseColour");
    registry.Register<TimeStopper>("TimeStopper");
    // The namespace is left out of the registered name, so this name must not clash with that of a
    // type outside ZBGameplay.
    registry.Register<ZBGameplay::ExecuteOnTrigger>("ExecuteOnTrigger");
    registry.Register<ZBGameplay::MatchBoxCollider>("MatchBoxCollider");
    registry.Register<EventPropagator>("EventPropagator");
    // This is the entry point for events sent by name; the string passed in goes on to the wired
    // listeners.
    registry.Method<EventPropagator>("PropagateEvent", &EventPropagator::PropagateEvent);
}
