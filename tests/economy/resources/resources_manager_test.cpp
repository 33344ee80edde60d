/*
 * Checks named 64-bit balances that are kept as decimal text in the key-value store. A resource
 * has to be registered before use, which reads its stored text and announces the value. Every
 * later change is written back and announced again. The fixture records these announcements, and
 * the tests compare them with both the manager's balance and the raw stored text.
 */
#include "economy/resources/resources_manager.h"

#include <gtest/gtest.h>

#include "economy/economy_fixture.h"
#include "services/save/key_value_store_extension.h"
#include "support/invariants.h"

namespace {

using ZBGameplay::ResourcesManager;

class ResourcesManagerTest : public economy_testing::EconomyFixture {
protected:
    void SetUp() override {
        EconomyFixture::SetUp();
        connections += ResourcesManager::ResourceValueChanged.Connect(ZBGameplay::StringLongDelegate::FromCallable(
            this, [this](const std::string& id, int64_t v) { changes.emplace_back(id, v); }));
    }
    void TearDown() override {
        // The event is static and its callback writes to this fixture, so it is disconnected
        // before the fixture is torn down.
        connections.reset();
        EconomyFixture::TearDown();
    }
    // Reads the store directly, bypassing the manager, so it needs no registration and logs
    // nothing. An absent key gives an empty string.
    static std::string StoredText(const std::string& id) {
        return engine::Orvane::Core().KeyValueStore().GetString(std::string("Resource_") + id);
    }
    std::vector<std::pair<std::string, int64_t>> changes;
    SubscriptionSet connections;
};

struct StoredTextCase {
    const char* text;  // nullptr: nothing stored
    int64_t expected;
};

TEST_F(ResourcesManagerTest, RegisteringReadsTheStoredTextAndAnnouncesIt) {
    // The whole text has to be a number: "12x" counts as 0, not 12. The last value does not fit in
    // 32 bits.
    const StoredTextCase cases[] = {
        {nullptr, 0}, {"", 0}, {"abc", 0}, {"12x", 0}, {"42", 42}, {"-7", -7}, {"9000000000", 9'000'000'000},
    };
    ResourcesManager* resources = ResourcesManager::Instance();
    int n = 0;
    for (const auto& c : cases) {
        // A new id for each case, because registering one twice is an error.
        const std::string id = "res" + std::to_string(n++);
        if (c.text) engine::Orvane::Core().KeyValueStore().SetString("Resource_" + id, c.text);
        changes.clear();
        resources->RegisterResource(id);
        EXPECT_EQ(resources->GetResource(id), c.expected) << (c.text ? c.text : "(none)");
        ASSERT_EQ(changes.size(), 1u);
        EXPECT_EQ(changes[0], std::make_pair(id, c.expected));
    }
}

TEST_F(ResourcesManagerTest, ChangesAreStoredAsDecimalTextAndAnnounced) {
    ResourcesManager* resources = ResourcesManager::Instance();
    resources->RegisterResource("gems");
    // Registration has already announced 0, which is not part of the expected list.
    changes.clear();
    resources->Add("gems", 25);
    EXPECT_EQ(StoredText("gems"), "25");
    resources->OverrideValue("gems", 9'000'000'000);
    EXPECT_EQ(StoredText("gems"), "9000000000");
    EXPECT_TRUE(resources->Purchase("gems", 1'000'000'000));
    EXPECT_EQ(resources->GetResource("gems"), 8'000'000'000);
    EXPECT_EQ(StoredText("gems"), "8000000000");
    const std::vector<std::pair<std::string, int64_t>> expected = {
        {"gems", 25}, {"gems", 9'000'000'000}, {"gems", 8'000'000'000}};
    EXPECT_EQ(changes, expected);
}

TEST_F(ResourcesManagerTest, PurchaseNeedsTheWholeCost) {
    ResourcesManager* resources = ResourcesManager::Instance();
    resources->RegisterResource("keys");
    resources->Add("keys", 3);
    changes.clear();
    // Having exactly the cost is enough. A refused purchase leaves the balance alone and announces
    // nothing.
    EXPECT_TRUE(resources->CanAfford("keys", 3));
    EXPECT_FALSE(resources->CanAfford("keys", 4));
    EXPECT_FALSE(resources->Purchase("keys", 4));
    EXPECT_EQ(resources->GetResource("keys"), 3);
    EXPECT_TRUE(changes.empty());
    EXPECT_TRUE(resources->Purchase("keys", 3));
    EXPECT_EQ(resources->GetResource("keys"), 0);
}

TEST_F(ResourcesManagerTest, ValuesSurviveARestart) {
    ResourcesManager::Instance()->RegisterResource("gems");
    ResourcesManager::Instance()->Add("gems", 11);
    engine::Orvane::Core().SaveBucketData();
    Restart();
    // The new manager knows no ids until they are registered, and that is when the saved 11 is
    // read back.
    ResourcesManager::Instance()->RegisterResource("gems");
    EXPECT_EQ(ResourcesManager::Instance()->GetResource("gems"), 11);
}

TEST_F(ResourcesManagerTest, UnregisteredIdsAndDoubleRegistrationAreLoggedAndChangeNothing) {
    testing_support::ExpectLoggedErrors();
    ResourcesManager* resources = ResourcesManager::Instance();
    resources->Add("ghost", 5);
    EXPECT_EQ(resources->GetResource("ghost"), 0);
    // A cost of 0 would be covered by an empty balance, so the refusal comes from the missing
    // registration.
    EXPECT_FALSE(resources->Purchase("ghost", 0));
    EXPECT_FALSE(resources->CanAfford("ghost", 0));
    EXPECT_EQ(StoredText("ghost"), "");
    // One error each from Add, GetResource, Purchase and CanAfford.
    EXPECT_EQ(engine::Log::Errors().size(), 4u);

    resources->RegisterResource("gems");
    resources->Add("gems", 2);
    changes.clear();
    // Registering again must not reload or announce the value. It only adds the fifth error.
    resources->RegisterResource("gems");
    EXPECT_EQ(resources->GetResource("gems"), 2);
    EXPECT_TRUE(changes.empty());
    EXPECT_EQ(engine::Log::Errors().size(), 5u);
}

}  // namespace
