#pragma once
// The scene list assets that name the scenes of every level. Levels past the end
// of a list repeat its last `loopedLevelBuffer` entries (all of them when it is 0).
#include <optional>
#include <string>
#include <vector>

#include "levels/scenario/custom_data.h"
#include "levels/scenario/scene_reference.h"
#include "levels/scenario/stage_difficulty_data.h"
#include "platform/core/asset_ref.h"

namespace ZBGameplay {

// The list entry that a level index plays; an empty list has none.
int LoopedLevelIndex(int levelIndex, int levelCount, int loopedLevelBuffer);

// One scene per level.
struct SimpleSceneListData {
    struct SceneData {
        SceneReference scene;
        CustomDataRef m_customData;
        template <class T>
        std::shared_ptr<const T> GetCustomData() const {
            return m_customData.Get<T>();
        }
        static void DescribeFields(engine::FieldTable<SceneData>& t) {
            t.Field("scene", &SceneData::scene).Field("m_customData", &SceneData::m_customData);
        }
    };

    SceneReference startScene;
    SceneReference finalScene;
    std::vector<SceneData> levels;

    int LoopedLevel(int levelIndex, int loopedLevelbuffer) const {
        return LoopedLevelIndex(levelIndex, GetLevelCount(), loopedLevelbuffer);
    }
    const SceneData* GetSceneData(int levelIndex, int loopedLevelbuffer) const;
    // Empty reference when the list has no levels.
    SceneReference GetScene(int levelIndex, int loopedLevelBuffer) const;
    int GetLevelCount() const { return static_cast<int>(levels.size()); }
    // Only a server-driven list has level records; this one logs that and gives none.
    std::optional<Level> GetLevelData(int level, int loopedLevelBuffer) const;

    static void DescribeFields(engine::FieldTable<SimpleSceneListData>& t) {
        t.Field("startScene", &SimpleSceneListData::startScene)
            .Field("finalScene", &SimpleSceneListData::finalScene)
            .Field("levels", &SimpleSceneListData::levels);
    }
};

// Several scenes per level: stages, or chunks joined by an in-between scene.
struct MultiSceneListData {
    struct SceneData {
        std::string clientId;
        std::vector<SceneReference> scenes;
        CustomDataRef m_customData;
        template <class T>
        std::shared_ptr<const T> GetCustomData() const {
            return m_customData.Get<T>();
        }
        static void DescribeFields(engine::FieldTable<SceneData>& t) {
            t.Field("clientId", &SceneData::clientId)
                .Field("scenes", &SceneData::scenes)
                .Field("m_customData", &SceneData::m_customData);
        }
    };

    bool isDifficultyScaleData = false;
    engine::AssetRef<StageDifficultyData> stageDifficultyData;
    SceneReference startScene;
    SceneReference inbetweenScene;
    SceneReference finalScene;
    std::vector<SceneData> levels;

    int LoopedLevel(int levelIndex, int loopedLevelbuffer) const {
        return LoopedLevelIndex(levelIndex, GetLevelCount(), loopedLevelbuffer);
    }
    const SceneData* GetSceneData(int levelIndex, int loopedLevelbuffer) const;
    std::vector<SceneReference> GetScenes(int levelIndex, int loopedLevelbuffer) const;
    std::string GetClientId(int stageIndex, int loopedLevelBuffer) const;
    int GetLevelCount() const { return static_cast<int>(levels.size()); }
    std::optional<Level> GetLevelData(int level, int loopedLevelBuffer) const;

    static void DescribeFields(engine::FieldTable<MultiSceneListData>& t) {
        t.Field("isDifficultyScaleData", &MultiSceneListData::isDifficultyScaleData)
            .Field("stageDifficultyData", &MultiSceneListData::stageDifficultyData)
            .Field("startScene", &MultiSceneListData::startScene)
            .Field("inbetweenScene", &MultiSceneListData::inbetweenScene)
            .Field("finalScene", &MultiSceneListData::finalScene)
            .Field("levels", &MultiSceneListData::levels);
    }
};

}  // namespace ZBGameplay
