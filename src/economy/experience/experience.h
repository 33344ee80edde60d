#pragma once
// Experience points and levels against the targets of an ExpData asset.
//
// Accumulative (the default): experience keeps growing and each target is a total;
// otherwise each level-up spends its target. A level-up may also reset experience
// to 0. Past the last defined level experience is refused, unless the last level
// loops: then each further level needs as much as the last defined level did.
// One GiveXP levels up at most once, however much it brings.
#include <memory>
#include <string>

#include "economy/experience/exp_data.h"
#include "platform/core/component.h"
#include "platform/core/field_table.h"

namespace ZBGameplay {

class Experience : public engine::Component {
public:
    static void DescribeFields(engine::FieldTable<Experience>& t);

    // Replaces the targets and recomputes them for the current level and experience.
    void SetXPData(std::shared_ptr<const ExpData> data);
    const ExpData* XPData() const { return m_xpData.get(); }

    void Init(int level, int currentXP);
    // True when this call levelled up.
    bool GiveXP(int xp);

    int Level() const { return m_level; }
    int CurrentXP() const { return m_currentXP; }
    int CurrentXPTarget() const { return m_currentXPTarget; }
    int LastXPTarget() const { return m_lastXPTarget; }
    int MaxLevel() const { return m_maxLevel; }
    // Progress towards the next level, 0 at the last level-up, 1 at the next.
    float CurrentXPNormalized() const;

    bool m_accumulativeXP = true;
    bool m_resetXPOnLevelUp = false;
    bool m_loopLastLevel = false;

protected:
    void Awake() override;

private:
    // The target that leaves level (past the table, the looping continuation).
    int TargetOfLevel(int level) const;

    std::shared_ptr<const ExpData> m_xpData;
    bool m_initialized = false;
    int m_level = 0;
    int m_currentXP = 0;
    int m_currentXPTarget = 0;
    int m_lastXPTarget = 0;
    int m_maxLevel = 0;
};

}  // namespace ZBGameplay
