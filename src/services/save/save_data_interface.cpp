/*
 * Offers the same bucket list through a scene component and through a start-up delegate; both call
 * one helper, so they cannot drift apart.
 */
#include "services/save/save_data_interface.h"

#include "services/save/buckets.h"

namespace {

// Appends without clearing, so buckets already in the list stay ahead.
void AppendProjectBuckets(std::vector<std::unique_ptr<engine::BucketBase>>& bucketsToAdd) {
    bucketsToAdd.push_back(std::make_unique<BucketGameplaySubmodule>());
    bucketsToAdd.push_back(std::make_unique<BucketGameplay>());
}

class ProjectBucketsDelegate : public engine::SaveDataManager::IDelegate {
public:
    void CreateProjectBuckets(std::vector<std::unique_ptr<engine::BucketBase>>& bucketsToAdd) override {
        AppendProjectBuckets(bucketsToAdd);
    }
};

}  // namespace

void ProjectSaveDataInterface::CreateProjectBuckets(std::vector<std::unique_ptr<engine::BucketBase>>& bucketsToAdd) {
    AppendProjectBuckets(bucketsToAdd);
}

engine::SaveDataManager::IDelegate& ProjectSaveDataInterface::StartupDelegate() {
    // Being static, the delegate outlives the call and the returned reference stays valid.
    static ProjectBucketsDelegate delegate;
    return delegate;
}
