/*
 * Checks which world counts as current as worlds come and go, and that ids and adverts left over
 * from a destroyed world do not affect a later one. Worlds are held by pointer or in a block so
 * that each test controls the order of destruction.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/core/world.h"
#include "platform/publisher/orvane_ads.h"
#include "support/world_fixture.h"

namespace {

using engine::World;
using engine::WorldId;

TEST(WorldIdentityTest, DestroyingTheOlderWorldFirstLeavesTheNewerOneCurrent) {
    auto a = std::make_unique<World>(1);
    auto b = std::make_unique<World>(2);
    World* bAddress = b.get();
    a.reset();
    EXPECT_EQ(World::Current(), bAddress);
    b.reset();
    EXPECT_EQ(World::Current(), nullptr) << "the older world is gone: nothing may be current";
}

TEST(WorldIdentityTest, CurrentFallsBackToTheNewestSurvivorInAnyOrder) {
    auto a = std::make_unique<World>(1);
    auto b = std::make_unique<World>(2);
    auto c = std::make_unique<World>(3);
    // Removing the middle world changes nothing at first, but when c goes the fallback must skip b
    // and reach a.
    b.reset();
    EXPECT_EQ(World::Current(), c.get());
    c.reset();
    EXPECT_EQ(World::Current(), a.get());
    a.reset();
    EXPECT_EQ(World::Current(), nullptr);
    EXPECT_FALSE(World::CurrentId().valid());
}

TEST(WorldIdentityTest, AnIdNeverResolvesToALaterWorldThatReusesItsSlot) {
    auto first = std::make_unique<World>(1);
    const WorldId old = first->id();
    ASSERT_TRUE(old.valid());
    EXPECT_EQ(World::Resolve(old), first.get());
    EXPECT_EQ(World::CurrentId(), old);
    first.reset();
    EXPECT_EQ(World::Resolve(old), nullptr);

    auto second = std::make_unique<World>(2);
    // The index alone cannot tell the two worlds apart, so the ids must differ in some other part
    // for the old one to stay unresolved.
    EXPECT_EQ(second->id().index, old.index) << "the freed slot is reused";
    EXPECT_NE(second->id(), old);
    EXPECT_EQ(World::Resolve(old), nullptr);
    EXPECT_EQ(World::Resolve(second->id()), second.get());
    EXPECT_EQ(World::Resolve(WorldId{}), nullptr);
}

// An advert whose world went away mid-placeholder must not block the next world's
// requests, even when the new world sits where the old one was.
TEST(WorldIdentityTest, AnAdvertAbandonedWithItsWorldDoesNotBlockTheNextWorld) {
    // Declared outside the block so that it outlives the first world and carries its unfinished
    // request into the second.
    engine::OrvaneAds ads;
    ads.SetFailRequests(false);
    ads.SetPlaceholderSeconds(1.0f);
    int paid = 0;
    int failed = 0;
    {
        World first(1);
        ads.ShowRewardAd(
            "a", [&] { ++paid; }, [&] { ++failed; });
        ASSERT_TRUE(ads.Placeholder().showing);
    }
    World second(2);
    ads.ShowRewardAd(
        "b", [&] { ++paid; }, [&] { ++failed; });
    EXPECT_EQ(failed, 0);
    EXPECT_TRUE(ads.Placeholder().showing);
    // 70 frames of 1/60 second make about 1.17 seconds, enough to pass the one-second placeholder.
    // Both requests share the counters, so a late payout from the first would show as 2.
    for (int i = 0; i < 70; ++i) second.Step(1.0f / 60.0f);
    EXPECT_EQ(paid, 1) << "only the second world's advert pays";
    EXPECT_FALSE(ads.Placeholder().showing);
}

}  // namespace
