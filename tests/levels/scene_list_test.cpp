/*
 * Checks how a level and stage number become a list of scene names. LoopedLevelIndex maps a level
 * past the end back into the list, the order type chooses the simple or the multi list and how its
 * entries are joined, and the start, in-between and final scenes frame the result. One fixture
 * builds its lists in code to cover the rules; the other reads them from asset files to cover
 * references and typed custom data.
 */
#include <gtest/gtest.h>

#include "levels/scenario/level_data_local.h"
#include "levels/scenario/scene_list_data.h"
#include "support/asset_root.h"
#include "support/invariants.h"

namespace {

using ZBGameplay::LevelDataLocal;
using ZBGameplay::LoopedLevelIndex;
using ZBGameplay::MultiSceneListData;
using ZBGameplay::OrderType;
using ZBGameplay::SceneReference;
using ZBGameplay::SimpleSceneListData;

// n is the list length and b the number of entries at its end that repeat. Levels below n map to
// themselves; above that the index is n - b + (level - n) % b. With n 10 and b 3, level 10 gives
// 7, level 12 gives 9 and level 13 gives 7 again. A b of zero or less repeats the whole list, so
// with n 5 level 5 gives 0.
TEST(LoopedLevelTest, RepeatsTheLastEntriesOfTheList) {
    struct Case {
        int n, b;
        std::vector<int> expected;  // entries for levels 0, 1, 2, ...
    } cases[] = {
        {10, 3, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 7, 8, 9, 7}},
        {5, 2, {0, 1, 2, 3, 4, 3, 4, 3, 4}},
        {5, 0, {0, 1, 2, 3, 4, 0, 1, 2, 3, 4}},
        {5, -4, {0, 1, 2, 3, 4, 0, 1}},
        {3, 1, {0, 1, 2, 2, 2, 2}},
        // A buffer larger than the list repeats the whole list instead of pointing before it.
        {3, 7, {0, 1, 2, 0, 1, 2}},
    };
    for (const auto& c : cases) {
        for (size_t level = 0; level < c.expected.size(); ++level) {
            EXPECT_EQ(LoopedLevelIndex(static_cast<int>(level), c.n, c.b), c.expected[level])
                << "n=" << c.n << " b=" << c.b << " level=" << level;
        }
    }
    // An empty list has no valid index, so the result is -1 and a caller has to check for it
    // before indexing.
    EXPECT_EQ(LoopedLevelIndex(4, 0, 0), -1);
    // A level this high must be reached by arithmetic and not by walking the list: 999999997 % 3
    // is 1, so the entry is 7 + 1 = 8.
    EXPECT_EQ(LoopedLevelIndex(1000000007, 10, 3), 10 - 3 + (1000000007 - 10) % 3);
}

SceneReference S(const char* name) { return SceneReference(name); }

class LevelDataLocalTest : public testing_support::WorldFixture {
protected:
    // Builds a source with lists of its own, so a test may make several without them sharing data.
    // The simple list has three levels and the multi list two, so a count or a lowered buffer
    // shows which list was used.
    LevelDataLocal* MakeSource(OrderType order, int buffer = 0) {
        auto simple = std::make_shared<SimpleSceneListData>();
        simple->startScene = S("Start");
        simple->finalScene = S("Final");
        for (const char* n : {"L0", "L1", "L2"}) simple->levels.push_back({S(n), {}});
        auto multi = std::make_shared<MultiSceneListData>();
        multi->startScene = S("Start");
        multi->inbetweenScene = S("Between");
        multi->finalScene = S("Final");
        multi->levels.push_back({"first", {S("A"), S("B"), S("C")}, {}});
        multi->levels.push_back({"second", {S("D")}, {}});
        auto* source = Make("Levels")->AddComponent<LevelDataLocal>();
        source->SetLists(engine::AssetRef<SimpleSceneListData>(simple), engine::AssetRef<MultiSceneListData>(multi));
        // The order of these calls matters. SetOrder lowers the buffer to the length of the list
        // it uses, so the lists and the buffer have to be in place before it.
        source->SetLoopedLevelBuffer(buffer);
        source->SetOrder(order);
        return source;
    }
    using Names = std::vector<std::string>;
};

// The buffer is 0 here, so levels past the end repeat the whole list. With chunks a level plays
// all its scenes in one go, with Between set between neighbours: three chunks need two of them, a
// single chunk none, and the stage number is ignored. The last two order types give an empty list.
TEST_F(LevelDataLocalTest, EveryOrderTypeListsItsScenes) {
    struct Case {
        OrderType order;
        int level, stage;
        Names expected;
    } cases[] = {
        {OrderType::LEVELS, 1, 0, {"Start", "L1", "Final"}},
        {OrderType::LEVELS, 1, 5, {"Start", "L1", "Final"}},  // the stage is ignored
        {OrderType::LEVELS, 4, 0, {"Start", "L1", "Final"}},  // 3 levels repeat: 3 -> 0, 4 -> 1
        {OrderType::LEVELS_WITH_STAGES, 0, 1, {"Start", "B", "Final"}},
        {OrderType::LEVELS_WITH_STAGES, 1, 0, {"Start", "D", "Final"}},
        {OrderType::LEVELS_WITH_STAGES, 2, 2, {"Start", "C", "Final"}},  // level 2 plays entry 0
        {OrderType::LEVELS_WITH_CHUNKS, 0, 0, {"Start", "A", "Between", "B", "Between", "C", "Final"}},
        {OrderType::LEVELS_WITH_CHUNKS, 1, 9, {"Start", "D", "Final"}},
        {OrderType::LEVELS_WITH_STAGE_WITH_CHUNKS, 0, 0, {}},
        {OrderType::OVERRIDE, 0, 0, {}},
    };
    for (const auto& c : cases) {
        LevelDataLocal* source = MakeSource(c.order);
        EXPECT_EQ(source->GetScenesInternal(c.level, c.stage), c.expected)
            << "order " << static_cast<int>(c.order) << " level " << c.level << " stage " << c.stage;
    }
}

// The frame is all or nothing: one missing piece empties the whole result instead of giving a
// level without its end or its joints.
TEST_F(LevelDataLocalTest, MissingFramePiecesGiveNoScenes) {
    LevelDataLocal* stages = MakeSource(OrderType::LEVELS_WITH_STAGES);
    // A copy is changed and then handed over through SetLists, so the list the source was built
    // with stays as it was. The simple list may be empty, as this order does not use it.
    auto multi = std::make_shared<MultiSceneListData>(*stages->m_multiList);
    multi->finalScene = SceneReference();
    stages->SetLists({}, engine::AssetRef<MultiSceneListData>(multi));
    EXPECT_TRUE(stages->GetScenesInternal(0, 0).empty());

    LevelDataLocal* chunks = MakeSource(OrderType::LEVELS_WITH_CHUNKS);
    auto noBetween = std::make_shared<MultiSceneListData>(*chunks->m_multiList);
    noBetween->inbetweenScene = SceneReference();
    chunks->SetLists({}, engine::AssetRef<MultiSceneListData>(noBetween));
    // Level 0 has three chunks and so needs the in-between scene.
    EXPECT_TRUE(chunks->GetScenesInternal(0, 0).empty());

    // A stage beyond the level's stages is the caller's fault: only the frame pieces, no read past the list.
    EXPECT_EQ(MakeSource(OrderType::LEVELS_WITH_STAGES)->GetScenesInternal(1, 3), (Names{"Start", "Final"}));
}

// What counts as size and id depends on the order. Plain levels have size 1 and take the scene
// name as id. With stages the size is the number of stages and there is no id, even for a stage
// that exists. With chunks the second argument picks the chunk whose name is the id.
TEST_F(LevelDataLocalTest, SizesIdsAndCounts) {
    LevelDataLocal* levels = MakeSource(OrderType::LEVELS);
    EXPECT_EQ(levels->GetLevelSizeInternal(0), 1);
    EXPECT_EQ(levels->GetLevelSizeInternal(2), 1);
    EXPECT_EQ(levels->GetLevelCount(), 3);
    EXPECT_EQ(levels->GetUniqueIdInternal(2), "L2");

    LevelDataLocal* stages = MakeSource(OrderType::LEVELS_WITH_STAGES);
    EXPECT_EQ(stages->GetLevelSizeInternal(0), 3);
    EXPECT_EQ(stages->GetLevelSizeInternal(1), 1);
    EXPECT_EQ(stages->GetLevelCount(), 2);
    EXPECT_FALSE(stages->GetUniqueIdInternal(0, 1).has_value());

    LevelDataLocal* chunks = MakeSource(OrderType::LEVELS_WITH_CHUNKS);
    EXPECT_EQ(chunks->GetUniqueIdInternal(0, 2), "C");
    // Level 0 has chunks 0 to 2, so index 3 gives an empty optional and nothing is read past the
    // list.
    EXPECT_FALSE(chunks->GetUniqueIdInternal(0, 3).has_value());
}

// The buffer is lowered but not raised: 99 becomes 3 for the simple list and 2 for the multi list,
// while 1 stays 1.
TEST_F(LevelDataLocalTest, SetOrderLowersTheBufferToTheListItUses) {
    EXPECT_EQ(MakeSource(OrderType::LEVELS, 99)->LoopedLevelBuffer(), 3);
    EXPECT_EQ(MakeSource(OrderType::LEVELS_WITH_STAGES, 99)->LoopedLevelBuffer(), 2);
    EXPECT_EQ(MakeSource(OrderType::LEVELS_WITH_STAGES, 1)->LoopedLevelBuffer(), 1);
    LevelDataLocal* source = MakeSource(OrderType::LEVELS);
    // The setter by itself keeps the value between 0 and MAX_LOOPED_LEVEL_BUFFER.
    source->SetLoopedLevelBuffer(123456);
    EXPECT_EQ(source->LoopedLevelBuffer(), LevelDataLocal::MAX_LOOPED_LEVEL_BUFFER);
    source->SetLoopedLevelBuffer(-5);
    EXPECT_EQ(source->LoopedLevelBuffer(), 0);
}

TEST_F(LevelDataLocalTest, LocalListsHaveNoServerLevelData) {
    EXPECT_FALSE(MakeSource(OrderType::LEVELS)->GetSeverLevelData(0, 0).has_value());
    EXPECT_FALSE(engine::Log::Errors().empty());  // the not-implemented error is reported
    // Cleared so that the check below sees errors from the second call alone.
    engine::Log::ClearErrors();
    EXPECT_FALSE(MakeSource(OrderType::LEVELS_WITH_STAGES)->GetSeverLevelData(0, 0).has_value());
    EXPECT_TRUE(engine::Log::Errors().empty());  // other orders have none, silently
}

class SceneListAssetTest : public testing_support::AssetRootFixture {
protected:
    SceneListAssetTest() : AssetRootFixture("levels") {}
    void SetUp() override {
        AssetRootFixture::SetUp();
        // Loaded assets are cached by type, so an object kept from an earlier test could be
        // returned without reading the file. StageDifficultyData is cleared too, because the lists
        // refer to it as custom data.
        engine::AssetRef<MultiSceneListData>::ClearCache();
        engine::AssetRef<SimpleSceneListData>::ClearCache();
        engine::AssetRef<ZBGameplay::StageDifficultyData>::ClearCache();
    }
};

TEST_F(SceneListAssetTest, ListsReadFromAssetsWithTypedCustomData) {
    std::string error;
    auto multi = engine::AssetRef<MultiSceneListData>::Load("Levels/Multi", error);
    ASSERT_TRUE(multi) << error;
    ASSERT_EQ(multi->GetLevelCount(), 2);
    EXPECT_EQ(multi->GetClientId(1, 0), "b");
    auto difficulty = multi->levels[0].GetCustomData<ZBGameplay::StageDifficultyData>();
    // Asserted before the reference is used, since GetCustomData gives an empty one when it has
    // nothing of the requested type.
    ASSERT_TRUE(difficulty);
    EXPECT_EQ(difficulty->levels[0].difficulties, (std::vector<int32_t>{0, 2}));
    EXPECT_EQ(difficulty->difficultyList.size(), 5u);
    // Asked for another type, the custom data gives nothing.
    EXPECT_FALSE(multi->levels[0].GetCustomData<SimpleSceneListData>());
    // The right type is not enough: this level gives no difficulty data, so callers must test the
    // result for each level.
    EXPECT_FALSE(multi->levels[1].GetCustomData<ZBGameplay::StageDifficultyData>());

    auto simple = engine::AssetRef<SimpleSceneListData>::Load("Levels/Simple", error);
    ASSERT_TRUE(simple) << error;
    EXPECT_EQ(simple->GetScene(1, 0).GetName(), "Corner");  // the long reference form
}

// The two kinds of failure surface at different times. A missing list fails in Load and fills the
// error string. A list whose custom data points nowhere loads well and fails at GetCustomData,
// which has no error argument and reports through the log.
TEST_F(SceneListAssetTest, BrokenReferencesNameTheFiles) {
    testing_support::ExpectLoggedErrors();
    std::string error;
    EXPECT_FALSE(engine::AssetRef<MultiSceneListData>::Load("Levels/Absent", error));
    EXPECT_NE(error.find("Levels/Absent"), std::string::npos) << error;
    // Emptied so that the message about the absent list is not carried into the next Load.
    error.clear();
    auto broken = engine::AssetRef<SimpleSceneListData>::Load("Levels/BrokenRef", error);
    ASSERT_TRUE(broken);  // the custom data is read when asked for
    EXPECT_FALSE(broken->levels[0].GetCustomData<ZBGameplay::StageDifficultyData>());
    ASSERT_FALSE(engine::Log::Errors().empty());
    // The newest entry must name the missing target, so that whoever reads the log knows which
    // reference to mend.
    EXPECT_NE(engine::Log::Errors().back().find("Levels/Nowhere"), std::string::npos);
}

}  // namespace
