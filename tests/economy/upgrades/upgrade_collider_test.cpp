// The upgrade area's rule: the controller stepping in opens the panel after the area's
// pulse; only the controller stepping out closes it.
#include "economy/upgrades/upgrade_collider.h"

#include <gtest/gtest.h>

#include "flow/config/config_params.h"
#include "flow/gameplay_events.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/transform.h"
#include "platform/physics/collider.h"
#include "platform/tasks/timed_task_runner.h"
#include "support/world_fixture.h"

namespace {

class UpgradeColliderTest : public testing_support::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        engine::Log::SetEcho(false);  // colliders in a world without physics say so once
        // The configuration is installed before the area is created, so that the area can take its
        // scale and pulse length from it.
        auto config = std::make_unique<ConfigParams>();
        config->m_upgradeAreaMaxScale = 1.5f;
        config->m_upgradeAreaTweenDuration = 0.25f;
        ConfigParams::SetInstance(std::move(config));
        connections += GameplayEvents::ShowUpgrade.Connect(
            Delegate<void(bool)>::FromCallable(this, [this](bool show) { shown.push_back(show); }));
        area = Make("Area")->AddComponent<UpgradeCollider>();
        // The two bodies differ only in name and tag, so any difference in the area's response
        // comes from the tag.
        leader = MakeBody("Leader", UpgradeCollider::CONTROLLER_TAG);
        hand = MakeBody("HandL", "Untagged");
    }
    // The listener goes first because it writes to shown. The configuration is reset only after
    // the world that uses it has been torn down.
    void TearDown() override {
        connections.reset();
        WorldFixture::TearDown();
        ConfigParams::ResetInstance();
        engine::Log::SetEcho(true);
    }
    engine::Collider* MakeBody(const std::string& name, const std::string& tag) {
        engine::GameObject* o = Make(name);
        o->SetTag(tag);
        return o->AddComponent<engine::BoxCollider>();
    }

    UpgradeCollider* area = nullptr;
    engine::Collider* leader = nullptr;
    engine::Collider* hand = nullptr;
    // What ShowUpgrade announced, in order: true opens the panel, false closes it.
    std::vector<bool> shown;
    SubscriptionSet connections;
};

TEST_F(UpgradeColliderTest, TheControllerOpensThePanelAfterTheAreasPulse) {
    EXPECT_FLOAT_EQ(area->maxScale(), 1.5f);
    // The trigger handlers are called by hand, as no physics runs in this world.
    area->OnTriggerEnter(*hand);
    // Longer than a whole pulse, so a panel opened by the hand would have shown up by now.
    Step(60);
    EXPECT_TRUE(shown.empty()) << "only the controller opens it";
    area->OnTriggerEnter(*leader);
    Step(10);  // a sixth of a second: growing
    EXPECT_GT(area->transform().localScale().x, 1.1f);
    EXPECT_TRUE(shown.empty());
    // 40 frames in all, about 0.67 s, which covers growing and shrinking at 0.25 s each.
    Step(30);  // grown and shrunk back
    EXPECT_FLOAT_EQ(area->transform().localScale().x, 1.0f);
    EXPECT_EQ(shown, std::vector<bool>{true});
}

TEST_F(UpgradeColliderTest, CrowdBodiesBrushingOutDoNotCloseItOnlyTheControllerLeavingDoes) {
    area->OnTriggerEnter(*leader);
    Step(40);
    ASSERT_EQ(shown, std::vector<bool>{true});
    area->OnTriggerExit(*hand);
    EXPECT_EQ(shown, std::vector<bool>{true});
    area->OnTriggerExit(*leader);
    // The close is announced during the exit call itself; no frame is stepped.
    EXPECT_EQ(shown, (std::vector<bool>{true, false}));
}

TEST_F(UpgradeColliderTest, ABriefTouchStillFinishesItsPulseAndOpensThePanel) {
    area->OnTriggerEnter(*leader);
    // About 0.08 s, so the controller leaves while the area is still growing.
    Step(5);
    area->OnTriggerExit(*leader);
    Step(60);
    // The exit announces false at once, and the pulse, which is not cancelled, announces true when
    // it ends. The panel is therefore left open.
    EXPECT_EQ(shown, (std::vector<bool>{false, true}));
    EXPECT_FLOAT_EQ(area->transform().localScale().x, 1.0f);
}

}  // namespace
