// The shipped coin: a pile of coins, each inside the others' collection spheres, hears
// nothing from its neighbours or the floor, and still hears a shopper walking in.
#include <gtest/gtest.h>

#include <vector>

#include "game_registration.h"
#include "platform/core/asset_builder.h"
#include "platform/core/game_object.h"
#include "platform/core/project_settings.h"
#include "platform/core/resources.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "support/world_fixture.h"

namespace {

// Keeps the names as well as the count, so a failure can say which object was heard.
class TriggerCounter : public engine::Component {
public:
    int enters = 0;
    std::vector<std::string> from;

protected:
    void OnTriggerEnter(engine::Collider& other) override {
        ++enters;
        from.push_back(other.gameObject().name());
    }
};

class CoinPileTest : public testing_support::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        RegisterAllComponents();
        // The root is set before the two reloads, so both run with the shipped assets selected.
        // The floor's layer is looked up by name only after them.
        engine::Resources::SetRoot(AISLEMOB_SOURCE_ASSET_DIR);
        engine::ProjectSettings::Reload();
        engine::LayerCollisionMatrix::Reload();
        engine::InstallPhysics(*world);
        engine::GameObject* floor = Make("Floor");
        floor->SetLayer(engine::ProjectSettings::NameToLayer("Floor"));
        // The box is 1 high and centred at -0.5, which puts its top at height 0, just below the
        // coins at 0.1.
        floor->transform().SetPosition({0.0f, -0.5f, 0.0f});
        floor->AddComponent<engine::BoxCollider>()->SetSize({20.0f, 1.0f, 20.0f});
    }
    void TearDown() override {
        WorldFixture::TearDown();
        // The matrix is static and outlives this world, so it is loaded again once the base class
        // has torn down.
        engine::LayerCollisionMatrix::Reload();
    }
};

TEST_F(CoinPileTest, CoinsInsideEachOthersSpheresHearOnlyTheShopperWhoWalksIn) {
    std::vector<TriggerCounter*> counters;
    for (int i = 0; i < 9; ++i) {
        // A 3 by 3 grid with 0.4 between neighbours: i = 5 is column 2, row 1, and lands at (0.8,
        // 0.1, 0.4).
        const engine::Vector3 at{0.4f * static_cast<float>(i % 3), 0.1f, 0.4f * static_cast<float>(i / 3)};
        engine::GameObject* coin = engine::Instantiate("Prefabs/Items/Coin", at, engine::Quaternion::identity());
        ASSERT_NE(coin, nullptr);
        engine::SphereCollider* sphere = coin->GetComponentInChildren<engine::SphereCollider>();
        ASSERT_NE(sphere, nullptr);
        ASSERT_TRUE(sphere->isTrigger());
        // The counter goes on the object that holds the sphere, which may be a child of the coin,
        // so that it receives that sphere's trigger calls.
        counters.push_back(sphere->gameObject().AddComponent<TriggerCounter>());
    }
    Step(60);
    // The streamed text is evaluated only on failure, when from has an entry, so front() is not
    // called on an empty vector.
    for (TriggerCounter* c : counters) EXPECT_EQ(c->enters, 0) << "first heard " << c->from.front();

    engine::GameObject* shopper = Make("Shopper");
    shopper->SetLayer(engine::ProjectSettings::NameToLayer("Pawn"));
    // Starts 5.2 from the nearest column of coins, so the later move is a real entry from outside.
    // It ends above the middle coin, at most about 0.57 sideways from every other.
    shopper->transform().SetPosition({6.0f, 0.9f, 0.4f});
    shopper->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
    shopper->AddComponent<engine::CapsuleCollider>();
    Step(2);
    shopper->transform().SetPosition({0.4f, 0.9f, 0.4f});
    Step(2);
    for (TriggerCounter* c : counters) {
        // Must be an ASSERT: front() on the next line needs at least one entry.
        ASSERT_EQ(c->enters, 1);
        EXPECT_EQ(c->from.front(), "Shopper");
    }
}

}  // namespace
