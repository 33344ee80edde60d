// Every stage of the shipped level order, loaded as a round loads it next to the main
// scene: its scenes come up without an error, end at the truck's delivery zone, and
// its props and goods are there.
#include <gtest/gtest.h>

#include <string>

#include "game_registration.h"
#include "items/delivery_zone.h"
#include "items/pickupable.h"
#include "items/props/slide.h"
#include "levels/order/level_manager.h"
#include "levels/order/level_order_manager.h"
#include "levels/scenario/scene_handler.h"
#include "platform/core/log.h"
#include "platform/core/project_settings.h"
#include "platform/core/scene_manager.h"
#include "platform/physics/physics_registration.h"
#include "platform/physics/physics_world.h"
#include "platform/publisher/orvane.h"
#include "support/world_fixture.h"

namespace {

class ShippedLevelsTest : public testing_support::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        RegisterAllComponents();
        engine::ProjectSettings::Reload();
        engine::Orvane::OpenInMemory();
        engine::InstallPhysics(*world);
        std::string error;
        ASSERT_TRUE(world->scenes().LoadSceneNow("Main", engine::LoadSceneMode::Single, error)) << error;
        Step(3);  // the game manager brings up the saved stage: put it away again
        ZBGameplay::SceneHandler::Instance()->UnloadAll();
        Step(3);
    }
    void TearDown() override {
        WorldFixture::TearDown();
        engine::Orvane::Close();
    }
};

TEST_F(ShippedLevelsTest, EveryStageLoadsAndEndsAtTheTruck) {
    auto* order = ZBGameplay::LevelOrderManager::Instance();
    auto* levels = ZBGameplay::LevelManager::Instance();
    auto* scenarios = ZBGameplay::SceneHandler::Instance();
    engine::ProgressManager& progress = engine::Orvane::GameCore().ProgressManager();
    const int levelCount = order->GetlevelCount();
    EXPECT_GE(levelCount, 8);
    // A slide knocks over the shoppers whose reference collider enters its trigger: a
    // trigger on a layer that the settings keep apart from that collider's would never fire.
    const int characterReference = engine::ProjectSettings::NameToLayer("CharacterReference");
    int slides = 0;
    for (int level = 0; level < levelCount; ++level) {
        for (int stage = 0; stage < order->GetStageCount(level); ++stage) {
            const std::string where = "level " + std::to_string(level) + " stage " + std::to_string(stage);
            engine::Log::ClearErrors();
            progress.OverrideLevel(level);
            progress.OverrideStage(stage);
            bool loaded = false;
            levels->LoadCurrentStage([&] { loaded = true; });
            Step(2);
            EXPECT_TRUE(loaded) << where;
            EXPECT_TRUE(engine::Log::Errors().empty()) << where << ": " << engine::Log::Errors().front();
            EXPECT_EQ(world->FindObjectsOfType<DeliveryZone>().size(), 1u) << where << " has no truck";
            EXPECT_GT(world->FindObjectsOfType<Pickupable>().size(), 150u) << where;
            for (Slide* slide : world->FindObjectsOfType<Slide>()) {
                ++slides;
                EXPECT_FALSE(engine::LayerCollisionMatrix::GetIgnoreLayerCollision(slide->gameObject().layer(),
                                                                                   characterReference))
                    << where << ": " << slide->gameObject().name() << " cannot see the shoppers";
            }
            scenarios->UnloadAll();
            Step(3);
            EXPECT_TRUE(world->FindObjectsOfType<DeliveryZone>().empty()) << where << " was not unloaded";
        }
    }
    EXPECT_GT(slides, 0) << "the levels have slides";
}

}  // namespace
