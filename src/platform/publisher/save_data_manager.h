#pragma once
// Buckets group stored keys that belong together. At start-up the layer asks its
// delegate (the game) for the game's buckets, lets every bucket register its keys,
// then runs each bucket's key moves and clean-up once. Every stored row records
// the bucket its key belongs to; keys no bucket registered go to DEFAULT_BUCKET.
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

class BucketBase;
class OrvaneCore;
class SaveDataManager;

using KeyBucketMap = std::unordered_map<std::string, BucketBase*>;

class BucketBase {
public:
    virtual ~BucketBase() = default;
    // Registers each key of the bucket in the map from key to bucket.
    virtual void AddKeys(KeyBucketMap& keyBucketDict) { (void)keyBucketDict; }
    virtual void RemoveAnyOldKeys(SaveDataManager& saveDataManager) { (void)saveDataManager; }
    virtual void TransferAnyKeysToAnotherBucket(SaveDataManager& saveDataManager) { (void)saveDataManager; }
    virtual std::string GetBucketKey() const = 0;

protected:
    void AddKey(KeyBucketMap& keyBucketDict, const std::string& key) { keyBucketDict[key] = this; }
};

// The publisher layer's own keys: progress, sound and haptics flags, play statistics.
class BucketPublisher : public BucketBase {
public:
    void AddKeys(KeyBucketMap& keyBucketDict) override;
    std::string GetBucketKey() const override { return "BUCKET_PUBLISHER"; }
};

class SaveDataManager {
public:
    static constexpr const char* DEFAULT_BUCKET = "BUCKET_DEFAULT";

    class IDelegate {
    public:
        virtual ~IDelegate() = default;
        virtual void CreateProjectBuckets(std::vector<std::unique_ptr<BucketBase>>& bucketsToAdd) = 0;
    };

    explicit SaveDataManager(OrvaneCore& core) : m_core(core) {}

    // Builds the buckets (the layer's own, then the delegate's), registers their
    // keys and runs the moves and clean-ups.
    void Start(IDelegate* projectDelegate);

    // The bucket a key is saved in.
    std::string BucketOf(std::string_view key) const;
    const std::vector<std::unique_ptr<BucketBase>>& Buckets() const { return m_buckets; }
    OrvaneCore& Core() { return m_core; }

private:
    OrvaneCore& m_core;
    std::vector<std::unique_ptr<BucketBase>> m_buckets;
    KeyBucketMap m_keyBuckets;
};

}  // namespace engine
