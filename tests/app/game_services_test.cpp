// What the runner's start-up connects before any scene is loaded.
#include "game_services.h"

#include <gtest/gtest.h>

#include <memory>

#include "command_line.h"
#include "economy/bank/mivra_bank.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/paths.h"
#include "platform/core/world.h"
#include "platform/publisher/orvane.h"
#include "support/temp_dir.h"

namespace {

using ZBGameplay::MivraBank;

// Plays two runs in one process to show that money outlives the world it was earned in. Open
// builds a world and connects the services to it, Close takes both down, and the data folder
// chosen in SetUp stays the same for both runs.
class GameServicesTest : public testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetInfoEcho(false);
        engine::Log::ClearErrors();
        engine::Paths::SetDataDir(data.path());
        options.headless = true;
    }
    void Open() {
        world = std::make_unique<engine::World>(1);
        OpenGameServices(*world, options);
    }
    void Close() {
        // The world goes first, so its banks are gone before the services they use are closed.
        world.reset();
        CloseGameServices();
    }
    MivraBank* MakeMarketBank() {
        auto* bank = world->CreateGameObject("Bank")->AddComponent<MivraBank>();
        bank->m_defaultCurrency = "coins";
        return bank;
    }

    testing_support::TempDir data{"aislemob-services"};
    CommandLine options;
    std::unique_ptr<engine::World> world;
};

TEST_F(GameServicesTest, TheMarketBankKeepsItsBalanceWithThePublisherFromRunToRun) {
    Open();
    ASSERT_NE(MivraBank::Market(), nullptr) << "connected at start-up";
    MivraBank* bank = MakeMarketBank();
    bank->AddMoney(5);
    EXPECT_EQ(bank->Money(), 5);
    EXPECT_EQ(engine::Orvane::Market().GetBalance("coins"), 5);
    EXPECT_TRUE(bank->Purchase(2));
    EXPECT_TRUE(engine::Log::Errors().empty()) << engine::Log::Errors().front();
    Close();
    EXPECT_EQ(MivraBank::Market(), nullptr) << "disconnected at shut-down";

    Open();
    // 5 added and 2 spent leave 3. This bank is new and nothing was added to it, so the balance
    // must come from the first run.
    EXPECT_EQ(MakeMarketBank()->Money(), 3);
    Close();
}

}  // namespace
