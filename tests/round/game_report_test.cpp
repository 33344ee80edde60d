/*
 * Checks what the game adds to the run report about money. Each test prepares the stored balance,
 * with or without a bank in the world, and then asks for the report through the general RunReport
 * rather than calling the game's part directly.
 */
#include "round/game_report.h"

#include <gtest/gtest.h>

#include <string>

#include "economy/bank/base_bank.h"
#include "economy/bank/local_bank.h"
#include "economy/economy_fixture.h"
#include "platform/core/run_report.h"
#include "services/facade/zembrik.h"

namespace {

using ZBGameplay::BaseBank;
using ZBGameplay::LocalBank;

class GameReportTest : public economy_testing::EconomyFixture {
protected:
    // The report is written out and parsed again, so the tests see what a reader of the text would
    // see.
    engine::AssetNode Report() {
        RegisterGameReport();
        engine::ReportWriter writer;
        engine::RunReport::Contribute(writer);
        std::string error;
        engine::AssetNode parsed = engine::AssetNode::Parse(writer.Dump(-1), &error);
        EXPECT_TRUE(error.empty()) << error;
        return parsed;
    }
};

TEST_F(GameReportTest, TheMoneyIsTheBanksBalance) {
    // Stored before the bank is made, so that the bank starts with it. A loaded balance is not
    // income, so money_earned stays 0.
    Zembrik::SetLong(LocalBank::MONEY_KEY, 1234);
    Make("Bank")->AddComponent<LocalBank>();
    const engine::AssetNode report = Report();
    ASSERT_TRUE(report.Has("money"));
    EXPECT_EQ(report["money"].AsInt(), 1234);
    EXPECT_EQ(report["money_earned"].AsInt(), 0);
}

TEST_F(GameReportTest, AskingForTheReportMakesNoBank) {
    Zembrik::SetLong(LocalBank::MONEY_KEY, 99);
    const engine::AssetNode report = Report();
    EXPECT_FALSE(report.Has("money")) << "no bank, no balance to tell";
    EXPECT_EQ(world->FindObjectOfType<BaseBank>(true), nullptr) << "the report made a bank";
}

}  // namespace
