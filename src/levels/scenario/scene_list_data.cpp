/*
 * Maps a level index to a list entry and reads that entry's scenes, id or data. Lookups go through
 * LoopedLevelIndex and then EntryAt, so an empty list ends as a null entry, which the getters turn
 * into an empty value.
 */
#include "levels/scenario/scene_list_data.h"

#include "platform/core/log.h"

namespace ZBGameplay {

int LoopedLevelIndex(int levelIndex, int levelCount, int loopedLevelBuffer) {
    const int n = levelCount;
    if (n <= 0) return -1;
    int b = loopedLevelBuffer;
    // A buffer larger than the list would point before its start; repeating it all is the nearest sense.
    if (b <= 0 || b > n) b = n;
    // Negative levels play the first entry.
    if (levelIndex < 0) return 0;
    if (levelIndex < n) return levelIndex;
    // With 10 levels and a buffer of 3, levels 10, 11, 12 play entries 7, 8, 9 and level 13 is
    // back at 7.
    return n - b + (levelIndex - n) % b;
}

namespace {
template <class Entry>
const Entry* EntryAt(const std::vector<Entry>& levels, int index) {
    // Catches the -1 of an empty list. The returned pointer refers into the vector and is valid
    // while that is unchanged.
    if (index < 0 || index >= static_cast<int>(levels.size())) return nullptr;
    return &levels[static_cast<size_t>(index)];
}

std::optional<Level> NoServerData() {
    engine::Log::Error("GetLevelData: a local scene list has no server level data (not implemented)");
    return std::nullopt;
}
}  // namespace

const SimpleSceneListData::SceneData* SimpleSceneListData::GetSceneData(int levelIndex, int buffer) const {
    return EntryAt(levels, LoopedLevel(levelIndex, buffer));
}

SceneReference SimpleSceneListData::GetScene(int levelIndex, int buffer) const {
    const SceneData* data = GetSceneData(levelIndex, buffer);
    return data ? data->scene : SceneReference();
}

std::optional<Level> SimpleSceneListData::GetLevelData(int, int) const { return NoServerData(); }

const MultiSceneListData::SceneData* MultiSceneListData::GetSceneData(int levelIndex, int buffer) const {
    return EntryAt(levels, LoopedLevel(levelIndex, buffer));
}

std::vector<SceneReference> MultiSceneListData::GetScenes(int levelIndex, int buffer) const {
    const SceneData* data = GetSceneData(levelIndex, buffer);
    return data ? data->scenes : std::vector<SceneReference>{};
}

std::string MultiSceneListData::GetClientId(int stageIndex, int buffer) const {
    const SceneData* data = GetSceneData(stageIndex, buffer);
    return data ? data->clientId : std::string();
}

std::optional<Level> MultiSceneListData::GetLevelData(int, int) const { return NoServerData(); }

}  // namespace ZBGameplay
