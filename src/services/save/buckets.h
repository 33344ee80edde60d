/*
 * Defines the key texts of the game's saved values and groups them into two buckets, each of which
 * registers its keys through AddKeys and identifies itself through GetBucketKey. The submodule
 * bucket also carries the hooks that move level and stage to newer keys.
 */
#pragma once
// The game's two save buckets and the keys they hold.
#include <string>

#include "platform/publisher/save_data_manager.h"

// Holds a single key and overrides neither the transfer nor the removal hook, so it takes no part
// in the move of old values.
class BucketGameplay : public engine::BucketBase {
public:
    static constexpr const char* SAMPLE_KEY = "sample_ley";
    void AddKeys(engine::KeyBucketMap& keyBucketDict) override;
    std::string GetBucketKey() const override { return "BUCKET_GAMEPLAY"; }
};

// Holds the bulk of the game's keys. Its transfer hook must run before its removal hook, since the
// second deletes what the first reads.
class BucketGameplaySubmodule : public engine::BucketBase {
public:
    // The text, not the constant's name, identifies a stored value, and the two can differ:
    // SEEN_ITEMS is kept as seen_cosmetics. Changing a text leaves values saved under the earlier
    // one unread, while renaming a constant does not affect saves.
    static constexpr const char* SIMPLE_BANK_MONEY = "simple_bank_money";
    static constexpr const char* SCORE_MANAGER_BEST_SCORE = "best_score";
    static constexpr const char* EXP_MANAGER_CURRENT_XP = "current_xp";
    static constexpr const char* EXP_MANAGER_CURRENT_LEVEL = "current_level";
    // This key and the stage key below are the old places of the progress values: they are read
    // once more by the transfer and then deleted.
    static constexpr const char* PROGRESS_MANAGER_LEVEL = "progress_manager_level";
    static constexpr const char* PROGRESS_MANAGER_STAGE = "progress_manager_stage";
    static constexpr const char* UPGRADE_MANAGER_UPGRADE = "upgrade_manager_upgrade";
    static constexpr const char* WHILE_AWAY_TIME_STAMP = "while_away_time_stamp";
    static constexpr const char* UPGRADE_PURCHASED = "upgrade_purchased";
    static constexpr const char* UPGRADE_UNAFFORD_COUNT = "upgrade_unafford_cost";
    static constexpr const char* UNLOCKED_ITEMS = "unlocked_items";
    static constexpr const char* SKIPPED_ITEMS = "skipped_items";
    static constexpr const char* EQUIPPED_ITEMS = "equiped_items";
    static constexpr const char* PRIZE_BOX_KEYS = "prize_box_keys";
    static constexpr const char* PRIZE_BOX_CURRENT_INDEX = "prize_box_current_index";
    static constexpr const char* PROGRESS_REWARD_CURRENT_PERCENT = "progress_reward_current_progress";
    static constexpr const char* SEEN_ITEMS = "seen_cosmetics";
    static constexpr const char* CURRENT_COSMETIC_ITEM = "current_cosmetic";
    static constexpr const char* DOUBLE_BUTTON_IGNORE_COUNT = "double_button_ignore_count";
    static constexpr const char* VISITS_TO_PRIZE_BOX_SCREEN = "visits_to_prize_box_screen";
    static constexpr const char* COSMETIC_UNLOCK_INDEX = "cosmetic_unlock_index";
    static constexpr const char* VISITS_TO_PRIZE_BOX_SCREEN_NO_COSMETIC = "visits_to_prize_box_screen_no_cosmetic";
    static constexpr const char* UPGRADE_AFFORD_COUNT = "upgrade_afford_cost";
    static constexpr const char* UPGRADE_DECAY = "upgrade_decay";
    static constexpr const char* STARTING_MONEY_GIVEN = "starting_money_given";
    static constexpr const char* OBJECT_CUSTOMISATION_ITEMS_UNLOCKED = "zbgameplay_object_customisation_unlocked_items";
    static constexpr const char* OBJECT_CUSTOMISATION_ITEMS_EQUIPPED = "zbgameplay_object_customisation_equipped_items";
    static constexpr const char* OBJECT_CUSTOMISATION_RANDOM_UNLOCK_INDEX = "object_customisation_random_unlock_index";

    // Where the progress manager keeps the moved values.
    static constexpr const char* PROGRESS_MANAGER_LEVEL_INDEX = "progress_manager_level_index";
    // A target of the transfer, like the level index above; AddKeys registers neither of them.
    static constexpr const char* PROGRESS_MANAGER_STAGE_INDEX = "progress_manager_stage_index";

    void AddKeys(engine::KeyBucketMap& keyBucketDict) override;
    void RemoveAnyOldKeys(engine::SaveDataManager& saveDataManager) override;
    // Treats -1 as "nothing stored", so it leaves the new keys alone when the old ones are absent.
    void TransferAnyKeysToAnotherBucket(engine::SaveDataManager& saveDataManager) override;
    std::string GetBucketKey() const override { return "BUCKET_GAMEPLAYSUBMODULE"; }
};
