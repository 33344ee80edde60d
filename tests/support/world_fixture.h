#pragma once
// A fresh world per test, stepped at a fixed frame time, with a recorder for
// checking the order and count of callbacks and events.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/world.h"

namespace testing_support {

class WorldFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetInfoEcho(false);
        engine::Log::ClearErrors();
        world = std::make_unique<engine::World>(42);
    }
    void TearDown() override { world.reset(); }

    // Steps n frames of dt seconds each.
    void Step(int n = 1, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < n; ++i) world->Step(dt);
    }
    engine::GameObject* Make(const std::string& name = "GameObject") { return world->CreateGameObject(name); }

    std::unique_ptr<engine::World> world;
};

// Collects labelled happenings in order.
struct Recorder {
    std::vector<std::string> events;
    void Add(std::string e) { events.push_back(std::move(e)); }
    void Clear() { events.clear(); }
    size_t Count(const std::string& e) const {
        size_t n = 0;
        for (const auto& x : events) n += x == e ? 1u : 0u;
        return n;
    }
};

}  // namespace testing_support
