/*
 * Builds the scene names of a level from one of two list assets. m_order decides which list is
 * read: the simple one for LEVELS, the multi-scene one otherwise. Each lookup passes the level and
 * m_loopedLevelBuffer to the list, which maps levels past its end back onto existing entries. A
 * missing list leads to an empty or zero result, not an error.
 */
#include "levels/scenario/level_data_local.h"

#include <algorithm>

namespace ZBGameplay {

namespace {
void AddIfSet(std::vector<std::string>& out, const SceneReference& scene) {
    if (scene.Exists()) out.push_back(scene.GetName());
}
}  // namespace

std::vector<std::string> LevelDataLocal::GetScenesInternal(int level, int stage) const {
    std::vector<std::string> scenes;
    const int b = m_loopedLevelBuffer;
    switch (m_order) {
        case OrderType::LEVELS: {
            if (!m_simpleList) break;
            const SimpleSceneListData& list = *m_simpleList;
            SceneReference scene = list.GetScene(level, b);
            // All three pieces are needed; if one is absent the result is empty, so a level is not
            // built without its start or end. The stage plays no part in this order.
            if (scene.Exists() && list.startScene.Exists() && list.finalScene.Exists()) {
                AddIfSet(scenes, list.startScene);
                AddIfSet(scenes, scene);
                AddIfSet(scenes, list.finalScene);
            }
            break;
        }
        // One stage at a time: for stages A, B, C, stage 1 gives start, B, final.
        case OrderType::LEVELS_WITH_STAGES: {
            if (!m_multiList) break;
            const MultiSceneListData& list = *m_multiList;
            if (!list.startScene.Exists() || !list.finalScene.Exists()) break;
            std::vector<SceneReference> stages = list.GetScenes(level, b);
            AddIfSet(scenes, list.startScene);
            // Progress wraps to stage 0 at the level's size, so a stage beyond it is a caller's
            // fault; it gets the start and final pieces rather than a read past the list.
            if (stage >= 0 && stage < static_cast<int>(stages.size()))
                AddIfSet(scenes, stages[static_cast<size_t>(stage)]);
            AddIfSet(scenes, list.finalScene);
            break;
        }
        // The whole level at once, whatever the stage: chunks A, B, C give start, A, in-between,
        // B, in-between, C, final.
        case OrderType::LEVELS_WITH_CHUNKS: {
            if (!m_multiList) break;
            const MultiSceneListData& list = *m_multiList;
            if (!list.startScene.Exists() || !list.inbetweenScene.Exists() || !list.finalScene.Exists()) break;
            AddIfSet(scenes, list.startScene);
            std::vector<SceneReference> chunks = list.GetScenes(level, b);
            for (size_t i = 0; i < chunks.size(); ++i) {
                // The joining scene goes before every chunk but the first, so two chunks get one
                // joint and a single chunk gets none.
                if (i > 0) AddIfSet(scenes, list.inbetweenScene);
                AddIfSet(scenes, chunks[i]);
            }
            AddIfSet(scenes, list.finalScene);
            break;
        }
        // These orders have no rule for local lists and return no scenes.
        case OrderType::LEVELS_WITH_STAGE_WITH_CHUNKS:
        case OrderType::OVERRIDE: break;
    }
    return scenes;
}

// A level in the LEVELS order counts as a single stage. Otherwise the size is the number of scenes
// in the entry the level maps to, so a repeated level has the size of the entry it repeats.
int LevelDataLocal::GetLevelSizeInternal(int level) const {
    if (m_order == OrderType::LEVELS) return 1;
    if (!m_multiList) return 0;
    return static_cast<int>(m_multiList->GetScenes(level, m_loopedLevelBuffer).size());
}

// The id is the scene's own name, so a level that repeats an earlier entry also repeats its id.
std::optional<std::string> LevelDataLocal::GetUniqueIdInternal(int level, int stage) const {
    if (m_order == OrderType::LEVELS) {
        if (!m_simpleList) return std::nullopt;
        return m_simpleList->GetScene(level, m_loopedLevelBuffer).GetName();
    }
    if (m_order == OrderType::LEVELS_WITH_CHUNKS) {
        if (!m_multiList) return std::nullopt;
        std::vector<SceneReference> scenes = m_multiList->GetScenes(level, m_loopedLevelBuffer);
        // With chunks, the stage index selects the chunk; three chunks accept 0 to 2, and anything
        // else has no id.
        if (stage < 0 || stage >= static_cast<int>(scenes.size())) return std::nullopt;
        return scenes[static_cast<size_t>(stage)].GetName();
    }
    return std::nullopt;
}

void LevelDataLocal::SetOrder(OrderType order) {
    m_order = order;
    // The order must be stored first, because GetLevelCount picks its list by it. The buffer is
    // then capped at the list's length: 20 with 12 levels becomes 12. Lists should be in place
    // before this call, since without one the count, and so the buffer, is 0.
    m_loopedLevelBuffer = std::min(m_loopedLevelBuffer, GetLevelCount());
}

std::optional<Level> LevelDataLocal::GetSeverLevelData(int level, int stage) const {
    (void)stage;
    if (m_order == OrderType::LEVELS)
        return m_simpleList ? m_simpleList->GetLevelData(level, m_loopedLevelBuffer) : std::nullopt;
    if (m_order == OrderType::LEVELS_WITH_CHUNKS)
        return m_multiList ? m_multiList->GetLevelData(level, m_loopedLevelBuffer) : std::nullopt;
    return std::nullopt;
}

int LevelDataLocal::GetLevelCount() const {
    if (m_order == OrderType::LEVELS) return m_simpleList ? m_simpleList->GetLevelCount() : 0;
    return m_multiList ? m_multiList->GetLevelCount() : 0;
}

void LevelDataLocal::DescribeFields(engine::FieldTable<LevelDataLocal>& t) {
    t.Custom("m_loopedLevelBuffer",
             [](LevelDataLocal& o, const engine::AssetNode& n, engine::LoadContext& ctx) {
                 // Read through the setter rather than as a plain field, so a loaded value gets
                 // the same range limit as one set from code.
                 int value = 0;
                 if (!engine::FieldCodec<int>::Read(n, value, ctx)) return false;
                 o.SetLoopedLevelBuffer(value);
                 return true;
             })
        .Field("m_simpleList", &LevelDataLocal::m_simpleList)
        .Field("m_multiList", &LevelDataLocal::m_multiList);
}

}  // namespace ZBGameplay
