#pragma once
// The order type of the game's levels and the face of the level data source on
// the same object: scenes, stage counts and scenario keys by level and stage.
#include <optional>
#include <string>
#include <vector>

#include "levels/scenario/level_data.h"
#include "levels/scenario/level_data_local.h"
#include "platform/core/singleton_component.h"

namespace ZBGameplay {

class LevelOrderManager : public engine::SingletonComponent<LevelOrderManager> {
public:
    using OrderType = ZBGameplay::OrderType;

    OrderType Order() const { return m_order; }
    std::vector<std::string> GetScenes(int level, int stage = 0) const;
    // "l{level}s{stage}", e.g. l3s1.
    static std::string GetSenarioKey(int level, int stage = 0);
    int GetStageCount(int level) const;
    std::optional<std::string> GetUniqueId(int level, int stage = 0) const;
    std::optional<Level> GetServerLevelData(int level, int stage = 0) const;
    int GetlevelCount() const;
    int LoopedLevelBuffer() const;
    std::vector<std::optional<Level>> GetAllLevels() const;
    template <class T>
    std::shared_ptr<const T> GetLevelCustomData(int level) const {
        auto* local = dynamic_cast<const LevelDataLocal*>(m_levelData);
        return local ? local->GetLevelCustomData<T>(level) : nullptr;
    }
    void SetLevelDataFilter(FilterByClientId filterFunc);
    void SetStageDataFilter(FilterByClientId filterFunc);

    // The level data source; null when the object carries none.
    ILevelData* levelData() const { return m_levelData; }

    static void DescribeFields(engine::FieldTable<LevelOrderManager>& t) {
        t.Field("m_order", &LevelOrderManager::m_order);
    }

    OrderType m_order = OrderType::LEVELS;

protected:
    void Init() override;

private:
    ILevelData* m_levelData = nullptr;  // a component of the same object, which outlives neither
    FilterByClientId m_levelDataFilter;
    FilterByClientId m_stageDataFilter;
};

}  // namespace ZBGameplay
