#pragma once
// How the game hands its save buckets to the publisher layer at start-up.
#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/publisher/save_data_manager.h"

class SaveDataInterface : public engine::Component, public engine::SaveDataManager::IDelegate {
public:
    void CreateProjectBuckets(std::vector<std::unique_ptr<engine::BucketBase>>& bucketsToAdd) override = 0;
};

// The game's buckets: the submodule bucket first, then the gameplay bucket.
class ProjectSaveDataInterface : public SaveDataInterface {
public:
    void CreateProjectBuckets(std::vector<std::unique_ptr<engine::BucketBase>>& bucketsToAdd) override;
    // The same buckets for the layer's start-up, which runs before any scene exists.
    static engine::SaveDataManager::IDelegate& StartupDelegate();
};
