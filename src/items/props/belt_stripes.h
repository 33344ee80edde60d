#pragma once
// Stripes across a travelator that move with its scrolling surface: the children of
// this object are laid out m_spacing apart along the belt's length and slide forward
// with the belt's texture offset, wrapping at the far end. Gives a flat-coloured belt
// the look of a moving one.
#include "platform/core/component.h"
#include "platform/core/field_table.h"

class ConveyorBelt;

class BeltStripes : public engine::Component {
public:
    static void DescribeFields(engine::FieldTable<BeltStripes>& t) {
        t.Field("m_length", &BeltStripes::m_length).Field("m_spacing", &BeltStripes::m_spacing);
    }

    float m_length = 8.0f;   // along the belt's local z, centred on it
    float m_spacing = 1.0f;  // between stripes

protected:
    void Start() override;
    void LateUpdate() override;

private:
    engine::Handle<ConveyorBelt> m_belt;
};
