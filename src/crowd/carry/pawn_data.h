#pragma once
// Where the leader reached which truck: the record ControllerNearTruck carries. Made
// once by the leader and never changed; every pawn keeps the same record.
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/vector.h"

struct PawnData {
    PawnData(engine::Component* deliveryZone, engine::Vector3 controllerPosition)
        : m_deliveryZone(deliveryZone), m_controllerPosition(controllerPosition) {}

    engine::Component* DeliveryZone() const { return m_deliveryZone.get(); }
    engine::Vector3 ControllerPosition() const { return m_controllerPosition; }

private:
    engine::Handle<engine::Component> m_deliveryZone;
    engine::Vector3 m_controllerPosition;
};
