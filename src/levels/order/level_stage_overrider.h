#pragma once
// Development jump: on the next scene load, makes the level and stage whose scenes
// contain `debugScene` the current ones, then removes itself.
#include <string>

#include "platform/core/component.h"
#include "platform/core/field_table.h"

namespace ZBGameplay {

class LevelStageOverrider : public engine::Component {
public:
    // The first level and stage whose scenes include scene; false when none does.
    static bool FindSceneLevelStage(const std::string& scene, int& level, int& stage);

    static void DescribeFields(engine::FieldTable<LevelStageOverrider>& t) {
        t.Field("debugScene", &LevelStageOverrider::debugScene);
    }

    std::string debugScene;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnSceneLoaded();
    int m_listener = 0;
};

}  // namespace ZBGameplay
