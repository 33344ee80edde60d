/*
 * Lets a derived fixture name a data folder; resources and project settings are then read from
 * there until TearDown puts the source assets back.
 */
#pragma once
// Points the resources at a test data folder for the test's duration.
#include <string>

#include "platform/core/project_settings.h"
#include "platform/core/resources.h"
#include "support/world_fixture.h"

namespace testing_support {

class AssetRootFixture : public WorldFixture {
protected:
    explicit AssetRootFixture(std::string dataFolder) : m_folder(std::move(dataFolder)) {}
    void SetUp() override {
        WorldFixture::SetUp();
        engine::Resources::SetRoot(std::string(AISLEMOB_TEST_DATA_DIR) + "/" + m_folder);
        // Settings read under the previous root would otherwise stay in use, so each change of
        // root is followed by a reload.
        engine::ProjectSettings::Reload();
    }
    void TearDown() override {
        WorldFixture::TearDown();
        engine::Resources::SetRoot(AISLEMOB_SOURCE_ASSET_DIR);
        engine::ProjectSettings::Reload();
    }

private:
    std::string m_folder;
};

}  // namespace testing_support
