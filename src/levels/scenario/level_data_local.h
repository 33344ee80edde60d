/*
 * Answers level queries from scene list assets held by a component. The lists and the loop buffer
 * arrive through DescribeFields or the setters, while the order comes from SetOrder alone. Scene
 * names and custom data are looked up with the same order, level and buffer, so both come from the
 * same list entry.
 */
#pragma once
// The level data source shipped with the game: the scene list assets.
#include <algorithm>

#include "levels/scenario/level_data.h"
#include "levels/scenario/scene_list_data.h"
#include "platform/core/asset_ref.h"
#include "platform/core/component.h"
#include "platform/core/field_table.h"

namespace ZBGameplay {

class LevelDataLocal : public engine::Component, public ILevelData {
public:
    static constexpr int MAX_LOOPED_LEVEL_BUFFER = 99999;

    std::vector<std::string> GetScenesInternal(int level, int stage = 0) const override;
    int LoopedLevelBuffer() const override { return m_loopedLevelBuffer; }
    int GetLevelSizeInternal(int level) const override;
    std::optional<std::string> GetUniqueIdInternal(int level, int stage = 0) const override;
    void SetOrder(OrderType order) override;
    std::optional<Level> GetSeverLevelData(int level, int stage) const override;
    int GetLevelCount() const override;
    // Filtering by client id has no effect here; local lists are used whole.
    void ApplyDataFilter(FilterByClientId) override {}
    void ApplyStageFilter(FilterByClientId) override {}

    // Gives null when the order has no list, the list is unset or has no levels, or the entry's
    // data is absent or of another type. The stage is not considered: custom data belongs to the
    // whole level.
    template <class T>
    std::shared_ptr<const T> GetLevelCustomData(int level) const {
        switch (m_order) {
            case OrderType::LEVELS:
                if (const auto* d = m_simpleList ? m_simpleList->GetSceneData(level, m_loopedLevelBuffer) : nullptr)
                    return d->template GetCustomData<T>();
                return nullptr;
            case OrderType::LEVELS_WITH_STAGES:
            case OrderType::LEVELS_WITH_CHUNKS:
                if (const auto* d = m_multiList ? m_multiList->GetSceneData(level, m_loopedLevelBuffer) : nullptr)
                    return d->template GetCustomData<T>();
                return nullptr;
            default: return nullptr;
        }
    }

    // Tests and tools hand in lists without assets.
    void SetLists(engine::AssetRef<SimpleSceneListData> simple, engine::AssetRef<MultiSceneListData> multi) {
        m_simpleList = std::move(simple);
        m_multiList = std::move(multi);
    }
    // Limits the value to 0 through MAX_LOOPED_LEVEL_BUFFER, so -5 is stored as 0. Zero makes the
    // whole list repeat.
    void SetLoopedLevelBuffer(int buffer) { m_loopedLevelBuffer = std::clamp(buffer, 0, MAX_LOOPED_LEVEL_BUFFER); }
    OrderType order() const { return m_order; }

    static void DescribeFields(engine::FieldTable<LevelDataLocal>& t);

    int m_loopedLevelBuffer = 0;
    engine::AssetRef<SimpleSceneListData> m_simpleList;
    engine::AssetRef<MultiSceneListData> m_multiList;

private:
    // Not among the described fields, so a loaded component stays on LEVELS until SetOrder is
    // called.
    OrderType m_order = OrderType::LEVELS;
};

}  // namespace ZBGameplay
