// The inventory's four stored lists, per inventory id, across restarts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "collection/inventory/accessor.h"
#include "collection/inventory/item_inventory.h"
#include "economy/economy_fixture.h"
#include "platform/publisher/orvane.h"
#include "services/facade/zembrik.h"

namespace {

using Ids = std::vector<std::string>;

// Runs inventories through one or more sessions, separated by Restart, and checks both the getters
// and the raw stored lists. Each inventory is configured with its default items and an id that
// keeps its lists apart from those of others. ConfigureSystem has to be called in every session
// before the lists are used. The last test covers an index accessor that shares only the store
// with the inventory.
class ItemInventoryTest : public economy_testing::EconomyFixture {
protected:
    static Ids Stored(const char* key, const std::string& inventory) {
        return Zembrik::GetList<std::string>(key, inventory);
    }
};

TEST_F(ItemInventoryTest, TwoInventoriesKeepTheirFourListsSideBySideAcrossAReopen) {
    {
        // The first session lives in its own scope, so its inventories are gone before the restart
        // and nothing can be carried over in memory.
        ItemInventory hats;
        ItemInventory looks;
        hats.ConfigureSystem(Ids{"hat_a", "hat_b"}, "hats");
        looks.ConfigureSystem(Ids{"look_a"}, "looks");
        hats.UnlockItem("hat_c");
        hats.Equip("hat_c");
        hats.UnEquip("hat_a");
        hats.SkipItemWithClientID("hat_d");
        looks.SkipItemWithClientID("look_b");
        looks.UnlockItem("look_c");
    }
    Restart();  // nothing was saved by hand: every change went to disk as it was made
    ItemInventory hats;
    ItemInventory looks;
    hats.ConfigureSystem(Ids{"hat_a", "hat_b"}, "hats");
    looks.ConfigureSystem(Ids{"look_a"}, "looks");
    EXPECT_EQ(hats.GetUnlockedItems(), (Ids{"hat_a", "hat_b", "hat_c"}));
    // The unequipped default stays off after the reopen: defaults are not put back while something
    // else is worn.
    EXPECT_EQ(hats.GetEquippedItems(), (Ids{"hat_b", "hat_c"}));
    EXPECT_EQ(hats.GetSkippedItems(), (Ids{"hat_d"}));
    // Seen collects the defaults, then unlocked and skipped ids in the order they came, so "hat_d"
    // is listed without ever being owned.
    EXPECT_EQ(hats.GetSeenItems(), (Ids{"hat_a", "hat_b", "hat_c", "hat_d"}));
    EXPECT_EQ(looks.GetUnlockedItems(), (Ids{"look_a", "look_c"}));
    EXPECT_EQ(looks.GetEquippedItems(), (Ids{"look_a"}));
    EXPECT_EQ(looks.GetSkippedItems(), (Ids{"look_b"}));
    EXPECT_EQ(looks.GetSeenItems(), (Ids{"look_a", "look_b", "look_c"}));
    // Reads the store directly, to show that the getter's answer is also what was written.
    EXPECT_EQ(Stored(ItemInventory::EQUIPPED_KEY, "hats"), (Ids{"hat_b", "hat_c"}));
}

TEST_F(ItemInventoryTest, FirstRunUnlocksEquipsAndSeesTheDefaultsAndStoresAllFourLists) {
    ItemInventory inventory;
    inventory.ConfigureSystem(Ids{"a", "b"}, "inv");
    for (const char* key : {ItemInventory::UNLOCKED_KEY, ItemInventory::EQUIPPED_KEY, ItemInventory::SEEN_KEY}) {
        EXPECT_EQ(Stored(key, "inv"), (Ids{"a", "b"})) << key;
    }
    // The skipped list starts empty, so it is the presence of its key that shows it was written.
    EXPECT_TRUE(engine::Orvane::Core().HasKey(ItemInventory::SKIPPED_KEY, "inv"));
}

TEST_F(ItemInventoryTest, WithNothingEquippedTheDefaultsAreEquippedAgainEvenWhenLockedSince) {
    {
        ItemInventory inventory;
        inventory.ConfigureSystem(Ids{"a", "b"}, "inv");
        inventory.UnlockItem("c");
        inventory.LockItemWithClientId("b");
        // Empties the worn list, the condition under which the next session equips the defaults
        // again.
        inventory.UnEquipAll();
    }
    Restart();
    ItemInventory inventory;
    inventory.ConfigureSystem(Ids{"a", "b"}, "inv");
    EXPECT_EQ(inventory.GetEquippedItems(), (Ids{"a", "b"}));
    // Wearing "b" again does not unlock it, so an item can be equipped without being owned.
    EXPECT_FALSE(inventory.HasUnlockedItem("b"));
}

TEST_F(ItemInventoryTest, ListConditionsDecideWhatChangesAndWhatIsRaised) {
    ItemInventory inventory;
    inventory.ConfigureSystem(Ids{"a"}, "inv");
    int equipped = 0;
    auto onEquip = InventoryItemDelegate::FromCallable(
        &equipped, [&equipped](const std::string&, const std::string&) { ++equipped; });
    // Connected after ConfigureSystem, so equipping the defaults is not part of the count.
    Subscription onEquipConnection = ItemInventory::ItemEquipped.Connect(onEquip);

    inventory.Equip("locked");  // not unlocked: nothing, no event
    EXPECT_FALSE(inventory.HasEquippedItem("locked"));
    inventory.SkipItemWithClientID("x");
    inventory.SkipItemWithClientID("x");
    // Repeated skips are counted and not merged: skipping the same id twice gives 2.
    EXPECT_EQ(inventory.NumberOfCosmeticsSkipped(), 2);
    inventory.UnlockItem("x");  // stays skipped, seen a third time
    EXPECT_TRUE(inventory.HasSkippedItem("x"));
    // One entry for the default "a" and three for "x", from two skips and one unlock.
    EXPECT_EQ(inventory.GetSeenItemsCount(), 4);
    inventory.Equip("x");
    inventory.LockItemWithClientId("x");  // locking leaves it worn
    EXPECT_TRUE(inventory.HasEquippedItem("x"));
    EXPECT_FALSE(inventory.HasUnlockedItem(""));
    // Only the equip of the unlocked "x" counts; the attempt with the locked id raised nothing.
    EXPECT_EQ(equipped, 1);
    onEquipConnection.reset();
}

TEST_F(ItemInventoryTest, AnOlderCurrentCosmeticIsEquippedOnceAndItsSlotDeleted) {
    {
        ItemInventory inventory;
        inventory.ConfigureSystem(Ids{"a"}, "inv");
        inventory.UnlockItem("b");
        inventory.UnEquipAll();
        // This session ends with "b" owned but not worn, so finding it worn after the restart can
        // only come from the old slot written below.
        inventory.Equip("a");
    }
    Zembrik::SetString(ItemInventory::CURRENT_COSMETIC_KEY, "b", "inv");
    Restart();
    ItemInventory inventory;
    inventory.ConfigureSystem(Ids{"a"}, "inv");
    // The old item is added after the worn one and does not replace it.
    EXPECT_EQ(inventory.GetEquippedItems(), (Ids{"a", "b"}));
    EXPECT_FALSE(engine::Orvane::Core().HasKey(ItemInventory::CURRENT_COSMETIC_KEY, "inv"));
}

class TestAccessor : public ZBGameplay::Accessor<TestAccessor, int> {
public:
    std::string SetIndexSaveKey() override { return "accessor_index"; }
    bool UseBuckets() override { return true; }
};

TEST_F(ItemInventoryTest, AccessorCyclesThroughTheLastEntriesAndStoresItsIndex) {
    auto* accessor = Make("Accessor")->AddComponent<TestAccessor>();
    accessor->SetList({0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
    // Indexes past the end of the ten entries cycle through the last three: 10 gives 7, 12 gives
    // 9, and 13 starts again at 7.
    accessor->m_loopLastX = 3;
    EXPECT_EQ(accessor->Get(10), 7);
    EXPECT_EQ(accessor->Get(12), 9);
    EXPECT_EQ(accessor->Get(13), 7);
    accessor->SetIndex(11);
    accessor->IncrementIndex(1);
    EXPECT_EQ(accessor->GetCurrent(), 9);
    // The stored index is the raw 12, not the wrapped position 9, so counting can go on past the
    // end of the list.
    EXPECT_EQ(Zembrik::GetInt("accessor_index", 0), 12);
    accessor->m_loop = false;
    accessor->m_clamp = true;
    // With looping off and clamping on, an index beyond the end stays on the last entry.
    EXPECT_EQ(accessor->Get(40), 9);
    accessor->SetList({});
    // An empty list has no entry to clamp to, so the access throws.
    EXPECT_THROW(accessor->Get(0), std::out_of_range);
}

}  // namespace
