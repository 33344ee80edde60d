#pragma once
// Points at a delivery zone from another object of the truck; no behaviour of its own.
//
// Editor field: "m_deliveryZone".
#include "items/delivery_zone.h"
#include "platform/core/component.h"
#include "platform/core/field_table.h"
#include "platform/core/object.h"

class ExtendedDeliveryZone : public engine::Component {
public:
    static void DescribeFields(engine::FieldTable<ExtendedDeliveryZone>& t) {
        t.Field("m_deliveryZone", &ExtendedDeliveryZone::m_deliveryZone);
    }
    DeliveryZone* GetDeliveryZone() const { return m_deliveryZone.get(); }

    engine::Handle<DeliveryZone> m_deliveryZone;
};
