// A purchase is stored in the same save as the money it cost: a process killed at any
// moment of a run of purchases leaves the money spent matching the items unlocked.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "collection/customisation/object_customisation_manager.h"
#include "collection/screen/object_customisation_ui_item.h"
#include "collection_fixture.h"
#include "economy/bank/local_bank.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/publisher/orvane.h"
#include "services/facade/zembrik.h"
#include "support/kill_child.h"
#include "support/temp_dir.h"

namespace {

using collection_testing::MakeCategory;
using collection_testing::MakeItem;

constexpr int kItems = 60;
constexpr int kPrice = 7;
constexpr int64_t kStartMoney = 1000;

// Buys every item, one press each, signalling after each purchase.
void BuyEverything(const std::string& dir, int signalFd) {
    engine::Orvane::Open(dir);
    engine::World world(1);
    auto category = MakeCategory("hats", {});
    engine::GameObject* object = world.CreateGameObject("Collection");
    object->SetActive(false);
    auto* manager = object->AddComponent<ObjectCustomisationManager>();
    manager->m_categoryOrder = {category};
    for (int i = 0; i < kItems; ++i)
        manager->m_itemsOrder.push_back(MakeItem(category, {"hat_" + std::to_string(i), kPrice}));
    object->SetActive(true);
    ZBGameplay::BaseBank::Instance()->OverrideMoney(kStartMoney);
    Zembrik::Save();
    auto* button = world.CreateGameObject("Button")->AddComponent<ObjectCustomisationUIItem>();
    for (int i = 0; i < kItems; ++i) {
        button->Config(manager->FindItem("hat_" + std::to_string(i)));
        button->OnButtonPressed();
        testing_support::SignalStage(signalFd);
    }
}

// Each run is killed a few purchases in, wherever the next purchase has got to by
// then; many runs land the kill between any two writes a purchase might make.
TEST(PurchaseDurabilityTest, AKilledRunOfPurchasesLeavesMoneyAndUnlocksInStep) {
    engine::Log::SetEcho(false);
    for (int run = 0; run < 24; ++run) {
        testing_support::TempDir dir("aislemob-purchase-kill");
        const std::string path = dir.path();
        engine::Orvane::OpenInMemory();  // no open file crosses the fork
        const int stages = 1 + (run * 7) % 40;
        testing_support::RunAndKill(stages, [path](int fd) { BuyEverything(path, fd); });

        engine::Orvane::Open(path);
        const int64_t money = engine::Orvane::Core().GetLong(ZBGameplay::LocalBank::MONEY_KEY, -1);
        const auto unlocked = engine::Orvane::Core().GetList<std::string>(
            ItemInventory::UNLOCKED_KEY, ObjectCustomisationManager::OBJECT_CUSTOMISATION_INVENTORY_ID);
        const auto bought = static_cast<int64_t>(unlocked.size());
        EXPECT_GE(bought, stages);
        EXPECT_EQ(money, kStartMoney - kPrice * bought) << "run " << run << ": " << bought << " items unlocked";
    }
    engine::Orvane::OpenInMemory();
    engine::Log::SetEcho(true);
}

}  // namespace
