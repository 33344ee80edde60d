/*
 * Tracks a level and its experience against targets taken from a shared, read-only table. Init
 * works out the current and previous targets from scratch; GiveXP then moves them on one level at
 * a time, and CurrentXPNormalized reads the progress. Until Init has run with a table that has
 * levels, m_maxLevel is 0 and experience is refused.
 */
#include "economy/experience/experience.h"

#include <algorithm>
#include <limits>

#include "platform/core/log.h"

namespace ZBGameplay {

void Experience::DescribeFields(engine::FieldTable<Experience>& t) {
    t.Custom("m_xpData",
             [](Experience& e, const engine::AssetNode& n, engine::LoadContext& ctx) {
                 // A null path is valid and leaves the component without targets; other values
                 // that are not strings fail the load.
                 if (n.IsNull()) {
                     e.m_xpData.reset();
                     return true;
                 }
                 if (!n.IsString()) return ctx.Fail(std::string("expected a resource path, got ") + n.kindName());
                 std::string error;
                 e.m_xpData = ExpData::Load(n.AsString(), error);
                 return e.m_xpData ? true : ctx.Fail(error);
             })
        .Field("m_accumulativeXP", &Experience::m_accumulativeXP)
        .Field("m_resetXPOnLevelUp", &Experience::m_resetXPOnLevelUp)
        .Field("m_loopLastLevel", &Experience::m_loopLastLevel);
}

void Experience::Awake() {
    // An Init made before Awake, such as one restoring stored values, must not be overwritten with
    // zeros.
    if (!m_initialized) Init(0, 0);
}

void Experience::SetXPData(std::shared_ptr<const ExpData> data) {
    m_xpData = std::move(data);
    Init(m_level, m_currentXP);
}

int Experience::TargetOfLevel(int level) const {
    const auto& levels = m_xpData->levelData;
    const int last = m_maxLevel - 1;
    if (level <= last) return levels[static_cast<size_t>(std::max(level, 0))].nextLevelXP;
    // Past the table a cumulative target keeps rising by the last level's own step;
    // repeating the same total would level up on every gain.
    const int lastTarget = levels[static_cast<size_t>(last)].nextLevelXP;
    if (!m_accumulativeXP) return lastTarget;
    // With totals 10 and 30 the step is 20, so level 2 needs 50 and level 3 needs 70. A table with
    // one entry steps by that entry. The sum is made in 64 bits and capped, so high levels cannot
    // wrap to a negative target.
    const int step = last > 0 ? lastTarget - levels[static_cast<size_t>(last - 1)].nextLevelXP : lastTarget;
    const int64_t target = static_cast<int64_t>(lastTarget) + static_cast<int64_t>(step) * (level - last);
    return static_cast<int>(std::min<int64_t>(target, std::numeric_limits<int>::max()));
}

void Experience::Init(int level, int currentXP) {
    m_level = level;
    m_currentXP = currentXP;
    m_maxLevel = m_xpData ? static_cast<int>(m_xpData->levelData.size()) : 0;
    m_initialized = true;
    if (m_maxLevel == 0) {
        m_currentXPTarget = m_lastXPTarget = 0;
        if (m_xpData) engine::Log::Error(gameObject().name(), "Experience data has no levels");
        return;
    }
    // Within the table the targets are those of the level (the last one past it);
    // a looping cumulative target continues from where the table ends.
    const bool continues = m_loopLastLevel && m_accumulativeXP && level >= m_maxLevel;
    const int i = continues ? level : std::min(level, m_maxLevel - 1);
    m_currentXPTarget = TargetOfLevel(i);
    m_lastXPTarget = i > 0 ? TargetOfLevel(i - 1) : 0;
}

bool Experience::GiveXP(int xp) {
    if (m_maxLevel == 0) return false;
    if (m_level >= m_maxLevel && !m_loopLastLevel) return false;
    m_currentXP += xp;
    if (m_currentXP < m_currentXPTarget) return false;
    const int reached = m_currentXPTarget;
    // Outside cumulative mode the surplus carries over: 13 points against a target of 10 leave 3,
    // unless the reset below drops them.
    if (!m_accumulativeXP) m_currentXP -= reached;
    if (m_resetXPOnLevelUp) m_currentXP = 0;
    ++m_level;
    m_lastXPTarget = reached;
    m_currentXPTarget =
        m_loopLastLevel && m_accumulativeXP ? TargetOfLevel(m_level) : TargetOfLevel(std::min(m_level, m_maxLevel - 1));
    return true;
}

float Experience::CurrentXPNormalized() const {
    if (m_maxLevel == 0) return 0.0f;
    if (m_accumulativeXP) {
        const int span = m_currentXPTarget - m_lastXPTarget;
        // Avoids dividing by zero. With totals 10 and 30 and no looping, the second level-up
        // leaves both targets at 30, and 30 points or more read as full.
        if (span <= 0) return m_currentXP >= m_currentXPTarget ? 1.0f : 0.0f;
        return static_cast<float>(m_currentXP - m_lastXPTarget) / static_cast<float>(span);
    }
    if (m_currentXPTarget <= 0) return m_currentXP >= m_currentXPTarget ? 1.0f : 0.0f;
    return static_cast<float>(m_currentXP) / static_cast<float>(m_currentXPTarget);
}

}  // namespace ZBGameplay
