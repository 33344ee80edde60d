/*
 * Checks the helpers that keep 64-bit numbers as decimal text in a string slot and booleans as 0
 * or 1 in an int slot. They write with the helper and read the raw slot, or the other way round,
 * so the stored form is tested as well.
 */
#include <gtest/gtest.h>

#include "platform/publisher/orvane.h"
#include "services/save/key_value_store_extension.h"
#include "services_test_support.h"

namespace {

using engine::Orvane;

class KeyValueStoreExtensionTest : public services_testing::ServicesStoreTest {};

TEST_F(KeyValueStoreExtensionTest, GetLongParsesTheStringSlot) {
    struct Case {
        const char* stored;  // null: never written
        int64_t expected;
    };
    // The default 77 is for a slot never written. Text that is not wholly a number gives 0, so
    // "12x" is not read as 12, and a value beyond 64 bits gives 0 rather than the nearest limit.
    const Case cases[] = {
        {nullptr, 77}, {"", 77},   {"123", 123}, {"-9223372036854775808", INT64_MIN},
        {"abc", 0},    {"12x", 0}, {"1.5", 0},   {"99999999999999999999", 0},
        {"+42", 42},   {" 7", 0},
    };
    for (const auto& c : cases) {
        // Clears the slot, or the previous case's text would still be there.
        Orvane::Core().KeyValueStore().DeleteKey("Resource_game_bank");
        if (c.stored) Orvane::Core().KeyValueStore().SetString("Resource_game_bank", c.stored);
        EXPECT_EQ(KeyValueStoreExtension::GetLong("Resource_game_bank", 77), c.expected)
            << (c.stored ? c.stored : "<missing>");
    }
}

TEST_F(KeyValueStoreExtensionTest, SetLongWritesDecimalTextThatSurvivesAReopen) {
    // The value needs more than 32 bits, so a narrowing on the way would show.
    KeyValueStoreExtension::SetLong("Resource_game_bank", -1234567890123);
    Orvane::Core().SaveBucketData();
    Reopen();
    EXPECT_EQ(Orvane::Core().KeyValueStore().GetString("Resource_game_bank"), "-1234567890123");
    EXPECT_EQ(KeyValueStoreExtension::GetLong("Resource_game_bank", 0), -1234567890123);
}

TEST_F(KeyValueStoreExtensionTest, BoolIsTrueOnlyForAnIntSlotHoldingOne) {
    KeyValueStoreExtension::SetBool("a", true);
    KeyValueStoreExtension::SetBool("b", false);
    Orvane::Core().KeyValueStore().SetInt("two", 2);
    EXPECT_EQ(Orvane::Core().KeyValueStore().GetInt("a", -1), 1);
    EXPECT_EQ(Orvane::Core().KeyValueStore().GetInt("b", -1), 0);
    EXPECT_TRUE(KeyValueStoreExtension::GetBool("a", false));
    EXPECT_FALSE(KeyValueStoreExtension::GetBool("b", true));
    // The default counts only for a missing key; a stored 2 is false even when the default is
    // true.
    EXPECT_FALSE(KeyValueStoreExtension::GetBool("two", true));
    EXPECT_TRUE(KeyValueStoreExtension::GetBool("missing", true));
    EXPECT_FALSE(KeyValueStoreExtension::GetBool("missing", false));
}

}  // namespace
