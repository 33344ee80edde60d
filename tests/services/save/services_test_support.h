/*
 * Gives store tests a publisher layer that writes real files, so they can save, reopen and inspect
 * the database.
 */
#pragma once
// The publisher layer opened on a temporary directory, with the game's buckets.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/publisher/orvane.h"
#include "services/save/save_data_interface.h"
#include "support/temp_dir.h"

namespace services_testing {

using TempDir = testing_support::TempDir;

class ServicesStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetEcho(false);
        engine::Log::ClearErrors();
        // Set before Open, so that the store opens with the game's buckets.
        engine::Orvane::SetSaveDataDelegate(&ProjectSaveDataInterface::StartupDelegate());
        engine::Orvane::Open(dir.path());
    }
    void TearDown() override {
        // Moves the layer off the directory while it still exists; dir is destroyed only after
        // TearDown.
        engine::Orvane::OpenInMemory();
        engine::Log::SetEcho(true);
    }
    void Reopen() { engine::Orvane::Open(dir.path()); }
    std::string DbPath() const { return dir.path() + "/" + engine::Orvane::DATABASE_FILE; }

    TempDir dir;
};

}  // namespace services_testing
