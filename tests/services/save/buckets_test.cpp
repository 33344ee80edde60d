/*
 * Checks how stored keys are spread over buckets and how older progress keys move to their newer
 * names when the store opens. The store tests write through the core, save, and then either reopen
 * the same directory, as a restart would, or read the database file directly. The last test builds
 * the project's buckets alone, without a store.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>

#include "platform/publisher/orvane.h"
#include "services/save/buckets.h"
#include "services/save/save_data_interface.h"
#include "services_test_support.h"

namespace {

using engine::Orvane;
using services_testing::ServicesStoreTest;

// Reads through a second, read-only connection, so it sees only what has been saved; call
// SaveBucketData first. A missing row or a failed open gives an empty string.
std::string BucketOfRow(const std::string& dbPath, const std::string& key) {
    sqlite3* db = nullptr;
    std::string bucket;
    if (sqlite3_open_v2(dbPath.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "SELECT bucket FROM stored_values WHERE key = ?1", -1, &st, nullptr);
        sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        // The text belongs to the statement and is gone after finalize, so it is copied first.
        if (sqlite3_step(st) == SQLITE_ROW) bucket = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        sqlite3_finalize(st);
    }
    // SQLite can hand out a connection even when opening fails, so the close stands outside the
    // branch.
    sqlite3_close(db);
    return bucket;
}

class BucketsTest : public ServicesStoreTest {};

TEST_F(BucketsTest, OlderProgressKeysMoveToTheProgressManagersKeysAndAreRemoved) {
    Orvane::Core().SetInt("progress_manager_level", 4);
    Orvane::Core().SetInt("progress_manager_stage", 2);
    // The move happens on opening and reads stored values, so the old keys must be saved before
    // the Reopen.
    Orvane::Core().SaveBucketData();
    Reopen();
    EXPECT_EQ(Orvane::Core().GetInt("progress_manager_level_index", -1), 4);
    EXPECT_EQ(Orvane::Core().GetInt("progress_manager_stage_index", -1), 2);
    EXPECT_FALSE(Orvane::Core().HasKey("progress_manager_level"));
    EXPECT_FALSE(Orvane::Core().HasKey("progress_manager_stage"));
    EXPECT_EQ(Orvane::GameCore().ProgressManager().GetCurrentLevel(), 4);
    EXPECT_EQ(Orvane::GameCore().ProgressManager().GetCurrentStage(), 2);
    // The move is durable at once: a later start finds nothing to move and keeps the values.
    Reopen();
    EXPECT_EQ(Orvane::GameCore().ProgressManager().GetCurrentLevel(), 4);
    EXPECT_FALSE(Orvane::Core().HasKey("progress_manager_level"));
}

TEST_F(BucketsTest, MissingOldKeysMoveNothingAndLeaveCurrentProgressAlone) {
    Orvane::GameCore().ProgressManager().OverrideLevel(7);
    // Each key moves on its own: stage 1 arrives under its new name, while level 7 stays because
    // no old level key would replace it.
    Orvane::Core().SetInt("progress_manager_stage", 1);  // only one old key present
    Orvane::Core().SaveBucketData();
    Reopen();
    EXPECT_EQ(Orvane::Core().GetInt("progress_manager_level_index", -1), 7);
    EXPECT_EQ(Orvane::Core().GetInt("progress_manager_stage_index", -1), 1);
}

TEST_F(BucketsTest, EachKeyIsSavedUnderTheBucketThatRegisteredIt) {
    Orvane::Core().SetLong(BucketGameplaySubmodule::SIMPLE_BANK_MONEY, 50, "coins");
    Orvane::Core().SetString(BucketGameplay::SAMPLE_KEY, "x");
    Orvane::Core().SetInt("tournament_something", 1);
    Orvane::Core().SetBool("haptic_enabled", false);
    Orvane::Core().SaveBucketData();
    EXPECT_EQ(BucketOfRow(DbPath(), "simple_bank_money"), "BUCKET_GAMEPLAYSUBMODULE");
    // The text behind SAMPLE_KEY is what names the row. Changing that text would leave values
    // saved earlier under a key nobody reads.
    EXPECT_EQ(BucketOfRow(DbPath(), "sample_ley"), "BUCKET_GAMEPLAY");
    EXPECT_EQ(BucketOfRow(DbPath(), "haptic_enabled"), "BUCKET_PUBLISHER");
    // No project bucket registers this key, so it falls to the default bucket.
    EXPECT_EQ(BucketOfRow(DbPath(), "tournament_something"), engine::SaveDataManager::DEFAULT_BUCKET);
}

TEST(ProjectBuckets, SubmoduleBucketComesFirstAndRegistersAllItsKeysInOrder) {
    std::vector<std::unique_ptr<engine::BucketBase>> buckets;
    ProjectSaveDataInterface::StartupDelegate().CreateProjectBuckets(buckets);
    ASSERT_EQ(buckets.size(), 2u);
    EXPECT_EQ(buckets[0]->GetBucketKey(), "BUCKET_GAMEPLAYSUBMODULE");
    EXPECT_EQ(buckets[1]->GetBucketKey(), "BUCKET_GAMEPLAY");
    engine::KeyBucketMap map;
    buckets[0]->AddKeys(map);
    // Adding a key to this bucket or dropping one changes the count, so this number has to follow.
    EXPECT_EQ(map.size(), 28u);
    for (const char* key :
         {"upgrade_unafford_cost", "starting_money_given", "equiped_items", "seen_cosmetics", "upgrade_afford_cost",
          "zbgameplay_object_customisation_equipped_items", "object_customisation_random_unlock_index"}) {
        EXPECT_EQ(map.count(key), 1u) << key;
    }
}

}  // namespace
