#pragma once
// The upgrade panel's buttons, nudged in a wave: every m_waveDelay seconds each
// affordable button shakes, each m_waveButtonDelay after its left neighbour.
#include "platform/core/component.h"
#include "platform/core/field_table.h"

namespace ZBGameplay {

class UpgradeButtonGroup : public engine::Component {
public:
    static void DescribeFields(engine::FieldTable<UpgradeButtonGroup>& t) {
        t.Field("m_waveButtonDelay", &UpgradeButtonGroup::m_waveButtonDelay)
            .Field("m_waveDelay", &UpgradeButtonGroup::m_waveDelay);
    }

    float m_waveButtonDelay = 0.3f;
    float m_waveDelay = 2.5f;

protected:
    void Start() override;
};

}  // namespace ZBGameplay
