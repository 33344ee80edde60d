/*
 * Defines the order kinds and the text names that belong to them.
 */
#pragma once
#include <array>
#include <cstdint>
#include <utility>

#include "platform/core/field_codec.h"

namespace ZBGameplay {

// How the scene lists turn a level and stage into scenes.
enum class OrderType : int32_t {
    LEVELS = 0,
    LEVELS_WITH_STAGES = 1,
    LEVELS_WITH_CHUNKS = 2,
    // LevelDataLocal returns no scenes for this value or for OVERRIDE.
    LEVELS_WITH_STAGE_WITH_CHUNKS = 3,
    OVERRIDE = 4,
};

}  // namespace ZBGameplay

// A new enumerator needs a row here and a larger array size. A size raised without its row would
// still compile and leave a null name in the table.
template <>
struct engine::EnumNames<ZBGameplay::OrderType> {
    static constexpr bool defined = true;
    static constexpr std::array<std::pair<ZBGameplay::OrderType, const char*>, 5> values{{
        {ZBGameplay::OrderType::LEVELS, "LEVELS"},
        {ZBGameplay::OrderType::LEVELS_WITH_STAGES, "LEVELS_WITH_STAGES"},
        {ZBGameplay::OrderType::LEVELS_WITH_CHUNKS, "LEVELS_WITH_CHUNKS"},
        {ZBGameplay::OrderType::LEVELS_WITH_STAGE_WITH_CHUNKS, "LEVELS_WITH_STAGE_WITH_CHUNKS"},
        {ZBGameplay::OrderType::OVERRIDE, "OVERRIDE"},
    }};
};
