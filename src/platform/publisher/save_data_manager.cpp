/*
 * Builds the map from stored key to bucket and runs the buckets' migration steps. Start finishes
 * each phase for all buckets before the next, then saves once. The map holds plain pointers to the
 * buckets m_buckets owns, so a new Start clears both.
 */
#include "platform/publisher/save_data_manager.h"

#include "platform/publisher/orvane_market.h"
#include "platform/publisher/progress_manager.h"

namespace engine {

void BucketPublisher::AddKeys(KeyBucketMap& keyBucketDict) {
    for (const char* key :
         {ProgressManager::LEVEL_KEY, ProgressManager::STAGE_KEY, "MUSIC_ENABLED", "SFX_ENABLED", "haptic_enabled",
          OrvaneCore::PLAY_COUNT_KEY, OrvaneCore::LAST_PLAY_TIME_KEY, OrvaneMarket::MARKET_BALANCE_KEY}) {
        AddKey(keyBucketDict, key);
    }
}

void SaveDataManager::Start(IDelegate* projectDelegate) {
    m_buckets.clear();
    m_keyBuckets.clear();
    m_buckets.push_back(std::make_unique<BucketPublisher>());
    if (projectDelegate) projectDelegate->CreateProjectBuckets(m_buckets);
    // AddKey overwrites, so when two buckets register the same key the later one, such as a
    // project bucket, gets it.
    for (auto& bucket : m_buckets) bucket->AddKeys(m_keyBuckets);
    // Moves first, so the clean-up never deletes a value before it has been copied.
    for (auto& bucket : m_buckets) bucket->TransferAnyKeysToAnotherBucket(*this);
    for (auto& bucket : m_buckets) bucket->RemoveAnyOldKeys(*this);
    m_core.SaveBucketData();
}

std::string SaveDataManager::BucketOf(std::string_view key) const {
    auto it = m_keyBuckets.find(std::string(key));
    return it == m_keyBuckets.end() ? std::string(DEFAULT_BUCKET) : it->second->GetBucketKey();
}

}  // namespace engine
