/*
 * Abstract source of levels: SetOrder chooses how lists are read, and the getters then answer by
 * level and stage index with scene names, a level's size or an id.
 */
#pragma once
// Where the level order gets its scenes from: a level and stage become scene names.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "flow/events/delegate.h"
#include "levels/scenario/order_type.h"
#include "levels/scenario/stage_difficulty_data.h"

namespace ZBGameplay {

using FilterByClientId = std::function<bool(const std::string& clientId)>;

class ILevelData {
public:
    virtual ~ILevelData() = default;
    // Default arguments come from the static type of the call, so an override has to repeat stage
    // = 0 or calls through the two types would differ.
    virtual std::vector<std::string> GetScenesInternal(int level, int stage = 0) const = 0;
    virtual int LoopedLevelBuffer() const = 0;
    virtual int GetLevelSizeInternal(int level) const = 0;
    virtual std::optional<std::string> GetUniqueIdInternal(int level, int stage = 0) const = 0;
    virtual void SetOrder(OrderType order) = 0;
    virtual std::optional<Level> GetSeverLevelData(int level, int stage) const = 0;
    virtual int GetLevelCount() const = 0;
    virtual void ApplyDataFilter(FilterByClientId filterFunc) = 0;
    virtual void ApplyStageFilter(FilterByClientId filterFunc) = 0;

    MulticastAction<> LevelsUpdatedEvent;
};

}  // namespace ZBGameplay
