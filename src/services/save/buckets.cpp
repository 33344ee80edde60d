/*
 * Registers the save keys of both buckets and moves two progress values from old keys to new ones.
 * The move has two halves: TransferAnyKeysToAnotherBucket copies the values and RemoveAnyOldKeys
 * deletes the sources, so the copy has to run first or the values are lost.
 */
#include "services/save/buckets.h"

#include "platform/publisher/orvane_core.h"

void BucketGameplay::AddKeys(engine::KeyBucketMap& keyBucketDict) { AddKey(keyBucketDict, SAMPLE_KEY); }

void BucketGameplaySubmodule::AddKeys(engine::KeyBucketMap& keyBucketDict) {
    // A key constant added to the class is registered only if it is also listed here.
    for (const char* key : {SIMPLE_BANK_MONEY,
                            SCORE_MANAGER_BEST_SCORE,
                            EXP_MANAGER_CURRENT_XP,
                            EXP_MANAGER_CURRENT_LEVEL,
                            PROGRESS_MANAGER_LEVEL,
                            PROGRESS_MANAGER_STAGE,
                            UPGRADE_MANAGER_UPGRADE,
                            WHILE_AWAY_TIME_STAMP,
                            UPGRADE_PURCHASED,
                            UPGRADE_UNAFFORD_COUNT,
                            UNLOCKED_ITEMS,
                            SKIPPED_ITEMS,
                            EQUIPPED_ITEMS,
                            PRIZE_BOX_KEYS,
                            PRIZE_BOX_CURRENT_INDEX,
                            PROGRESS_REWARD_CURRENT_PERCENT,
                            SEEN_ITEMS,
                            CURRENT_COSMETIC_ITEM,
                            DOUBLE_BUTTON_IGNORE_COUNT,
                            VISITS_TO_PRIZE_BOX_SCREEN,
                            COSMETIC_UNLOCK_INDEX,
                            VISITS_TO_PRIZE_BOX_SCREEN_NO_COSMETIC,
                            UPGRADE_AFFORD_COUNT,
                            UPGRADE_DECAY,
                            STARTING_MONEY_GIVEN,
                            OBJECT_CUSTOMISATION_ITEMS_UNLOCKED,
                            OBJECT_CUSTOMISATION_ITEMS_EQUIPPED,
                            OBJECT_CUSTOMISATION_RANDOM_UNLOCK_INDEX}) {
        AddKey(keyBucketDict, key);
    }
}

// Copies each old value over its new key. A level of 4 under progress_manager_level is written to
// progress_manager_level_index, replacing what was there.
void BucketGameplaySubmodule::TransferAnyKeysToAnotherBucket(engine::SaveDataManager& saveDataManager) {
    engine::OrvaneCore& core = saveDataManager.Core();
    const std::pair<const char*, const char*> moves[] = {{PROGRESS_MANAGER_LEVEL, PROGRESS_MANAGER_LEVEL_INDEX},
                                                         {PROGRESS_MANAGER_STAGE, PROGRESS_MANAGER_STAGE_INDEX}};
    for (const auto& [from, to] : moves) {
        int value = core.GetInt(from, -1);
        // -1 stands for a missing key, so nothing is written then and the new key keeps its value.
        // A stored -1 is treated the same way.
        if (value != -1) core.SetInt(to, value);
    }
}

// Once the old keys are gone, a later transfer reads -1 for both and cannot overwrite newer
// progress with stale numbers.
void BucketGameplaySubmodule::RemoveAnyOldKeys(engine::SaveDataManager& saveDataManager) {
    saveDataManager.Core().DeleteKey(PROGRESS_MANAGER_LEVEL);
    saveDataManager.Core().DeleteKey(PROGRESS_MANAGER_STAGE);
}
