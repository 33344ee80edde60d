/*
 * Answers questions about levels by passing them to the level data component on the same object.
 * Init finds that component and gives it the order type, so it has to run before the queries
 * return real data. Without a data source they fall back to empty lists, zero or no value.
 */
#include "levels/order/level_order_manager.h"

#include "platform/core/game_object.h"
#include "platform/core/log.h"

namespace ZBGameplay {

// A missing data component is logged but not fatal: the pointer stays null, and each query tests
// it.
void LevelOrderManager::Init() {
    m_levelData = gameObject().GetComponent<LevelDataLocal>();
    if (!m_levelData) {
        engine::Log::Error("LevelOrderManager on '" + gameObject().name() + "': no LevelDataLocal beside it");
        return;
    }
    m_levelData->SetOrder(m_order);
}

std::vector<std::string> LevelOrderManager::GetScenes(int level, int stage) const {
    return m_levelData ? m_levelData->GetScenesInternal(level, stage) : std::vector<std::string>{};
}

// Static and free of level data, so a key can be built for numbers that have no stage behind them.
std::string LevelOrderManager::GetSenarioKey(int level, int stage) {
    return "l" + std::to_string(level) + "s" + std::to_string(stage);
}

int LevelOrderManager::GetStageCount(int level) const {
    return m_levelData ? m_levelData->GetLevelSizeInternal(level) : 0;
}

std::optional<std::string> LevelOrderManager::GetUniqueId(int level, int stage) const {
    return m_levelData ? m_levelData->GetUniqueIdInternal(level, stage) : std::nullopt;
}

std::optional<Level> LevelOrderManager::GetServerLevelData(int level, int stage) const {
    return m_levelData ? m_levelData->GetSeverLevelData(level, stage) : std::nullopt;
}

int LevelOrderManager::GetlevelCount() const { return m_levelData ? m_levelData->GetLevelCount() : 0; }

int LevelOrderManager::LoopedLevelBuffer() const { return m_levelData ? m_levelData->LoopedLevelBuffer() : 0; }

// Takes stage 0 of each level. A level without data keeps its place as an empty entry, so the
// index in the result is still the level number.
std::vector<std::optional<Level>> LevelOrderManager::GetAllLevels() const {
    std::vector<std::optional<Level>> levels;
    for (int level = 0; level < GetlevelCount(); ++level) levels.push_back(GetServerLevelData(level, 0));
    return levels;
}

// The filter is kept here as well as handed to the data source, which gets a copy.
void LevelOrderManager::SetLevelDataFilter(FilterByClientId filterFunc) {
    m_levelDataFilter = std::move(filterFunc);
    if (m_levelData) m_levelData->ApplyDataFilter(m_levelDataFilter);
}

void LevelOrderManager::SetStageDataFilter(FilterByClientId filterFunc) {
    m_stageDataFilter = std::move(filterFunc);
    if (m_levelData) m_levelData->ApplyStageFilter(m_stageDataFilter);
}

}  // namespace ZBGameplay
