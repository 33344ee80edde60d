#pragma once
// Marks a character rig; carries no behaviour.
#include "platform/core/component.h"
#include "platform/core/field_table.h"

class BipedController : public engine::Component {
public:
    static void DescribeFields(engine::FieldTable<BipedController>&) {}
};
