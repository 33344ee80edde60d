#pragma once
// Authored difficulty per stage; carried by the scene lists for designers and
// tools, read by no rule of the running game.
#include <string>
#include <vector>

#include "platform/core/field_table.h"

namespace ZBGameplay {

struct StageDifficultyData {
    struct LevelDifficulty {
        std::vector<int32_t> difficulties;  // one per stage
        static void DescribeFields(engine::FieldTable<LevelDifficulty>& t) {
            t.Field("difficulties", &LevelDifficulty::difficulties);
        }
    };

    std::vector<std::string> difficultyList{"Easy", "Easy medium", "Medium", "Medium Hard", "Hard"};
    std::vector<LevelDifficulty> levels;

    static void DescribeFields(engine::FieldTable<StageDifficultyData>& t) {
        t.Field("difficultyList", &StageDifficultyData::difficultyList).Field("levels", &StageDifficultyData::levels);
    }
};

struct ScenarioDifficulty {
    enum class Difficulty : int32_t {
        DIFFICULTY_EASY = 0,
        DIFFICULTY_EASY_MEDIUM = 1,
        DIFFICULTY_MEDIUM = 2,
        DIFFICULTY_MEDIUM_HARD = 3,
        DIFFICULTY_HARD = 4,
    };
    struct LevelDifficulty {
        std::vector<Difficulty> m_chunkDifficulties;
        static void DescribeFields(engine::FieldTable<LevelDifficulty>& t) {
            t.Field("m_chunkDifficulties", &LevelDifficulty::m_chunkDifficulties);
        }
    };

    std::vector<LevelDifficulty> Levels;

    static void DescribeFields(engine::FieldTable<ScenarioDifficulty>& t) {
        t.Field("Levels", &ScenarioDifficulty::Levels);
    }
};

// Records of a server-driven level source; the local source never produces them.
struct Level {
    std::string category;
    std::string levelType;
    std::string clientID;
    std::vector<std::string> stageIDs;
};

struct LevelOrder {
    std::vector<std::string> orderedLevelIDs;
};

}  // namespace ZBGameplay
