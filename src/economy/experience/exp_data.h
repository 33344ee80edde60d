#pragma once
// The experience needed to leave each level, loaded from an asset such as
// "Experience/ExpData": {"levelData": [{"nextLevelXP": 10}, {"nextLevelXP": 30}]}.
// Targets are cumulative totals or per-level amounts, as the Experience using the
// asset says.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/field_table.h"

namespace ZBGameplay {

struct LevelData {
    int nextLevelXP = 0;
    static void DescribeFields(engine::FieldTable<LevelData>& t) { t.Field("nextLevelXP", &LevelData::nextLevelXP); }
};

struct ExpData {
    static constexpr const char* DEFAULT_PATH = "Experience/ExpData";

    std::vector<LevelData> levelData;
    static void DescribeFields(engine::FieldTable<ExpData>& t) { t.Field("levelData", &ExpData::levelData); }

    // The asset at resourcePath; nullptr with error set (naming file and field) when
    // it is missing or malformed.
    static std::shared_ptr<const ExpData> Load(const std::string& resourcePath, std::string& error);
};

}  // namespace ZBGameplay
