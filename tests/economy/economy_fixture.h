#pragma once
// A fresh world and a fresh publisher store per test, on a private directory, with
// the analytics lines the test produced.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/core/asset_node.h"
#include "platform/core/log.h"
#include "platform/publisher/orvane.h"
#include "support/world_fixture.h"

namespace economy_testing {

// One analytics line, read back from the file the publisher layer writes.
struct SentEvent {
    std::string kind;
    std::string name;
    engine::AssetNode params;
    int64_t Int(const char* key) const { return params[key].AsInt(); }
    std::string Str(const char* key) const { return params[key].AsString(); }
    bool Has(const char* key) const { return params.Has(key); }
};

class EconomyFixture : public testing_support::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        engine::Log::SetEcho(false);
        static int counter = 0;
        m_dir = std::filesystem::temp_directory_path() /
                ("aislemob_econ_" + std::to_string(getpid()) + "_" + std::to_string(counter++));
        std::filesystem::remove_all(m_dir);
        engine::Orvane::Open(m_dir.string());
    }
    void TearDown() override {
        world.reset();  // components unsubscribe before the store goes
        engine::Orvane::Close();
        std::filesystem::remove_all(m_dir);
        engine::Log::SetEcho(true);
        WorldFixture::TearDown();
    }

    // Closes and reopens the store, as a restart of the app would.
    void Restart() {
        world.reset();
        engine::Orvane::Close();
        engine::Orvane::Open(m_dir.string());
        world = std::make_unique<engine::World>(42);
    }

    std::vector<SentEvent> SentEvents() const {
        std::vector<SentEvent> out;
        std::ifstream in(m_dir / engine::OrvaneAnalytics::FILE_NAME);
        std::string line;
        while (std::getline(in, line)) {
            std::string error;
            engine::AssetNode n = engine::AssetNode::Parse(line, &error);
            if (!error.empty()) continue;
            out.push_back({n["kind"].AsString(), n["event"].AsString(), n["params"]});
        }
        return out;
    }
    std::vector<SentEvent> SentEventsNamed(const std::string& name) const {
        std::vector<SentEvent> out;
        for (auto& e : SentEvents()) {
            if (e.name == name) out.push_back(e);
        }
        return out;
    }

    std::filesystem::path m_dir;
};

}  // namespace economy_testing
