/*
 * Checks the currency balances of the publisher layer: crediting, debiting, change notices and
 * storage. The market is reached through static calls, so the fixture opens a fresh directory for
 * each test and hooks in one listener that notes the coin balance at every notice. That list shows
 * both how often the market announced something and what a listener could read at that moment.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "orvane_test_support.h"
#include "platform/publisher/orvane.h"

namespace {

using engine::Orvane;
using publisher_testing::OrvaneDirTest;

class OrvaneMarketTest : public OrvaneDirTest {
protected:
    void SetUp() override {
        OrvaneDirTest::SetUp();
        listener = Orvane::Market().AddBalanceUpdated([this] { seen.push_back(Orvane::Market().GetBalance("coins")); });
    }
    void TearDown() override {
        // The callback holds this fixture's pointer while the market outlives the fixture, so it
        // has to be unhooked before the fixture is destroyed.
        Orvane::Market().RemoveBalanceUpdated(listener);
        OrvaneDirTest::TearDown();
    }
    int listener = 0;
    std::vector<int64_t> seen;  // the coin balance at each notice
};

TEST_F(OrvaneMarketTest, CreditsAndDebitsPerCurrencyAnnounceEachChange) {
    Orvane::Market().Credit("coins", 30);
    Orvane::Market().Credit("gems", 4);
    EXPECT_TRUE(Orvane::Market().Debit("coins", 12));
    EXPECT_EQ(Orvane::Market().GetBalance("coins"), 18);
    EXPECT_EQ(Orvane::Market().GetBalance("gems"), 4);
    EXPECT_EQ(Orvane::Market().GetBalance(""), 0);
    // The gems credit is announced too, and the listener reads coins whatever changed, hence 30
    // twice before 30 - 12 = 18.
    EXPECT_EQ(seen, (std::vector<int64_t>{30, 30, 18}));
}

TEST_F(OrvaneMarketTest, WhatTheBalanceDoesNotCoverOrIsNotAnAmountChangesNothing) {
    Orvane::Market().Credit("coins", 5);
    seen.clear();
    EXPECT_FALSE(Orvane::Market().Debit("coins", 6));
    EXPECT_FALSE(Orvane::Market().Debit("coins", -1));
    // A debit of zero is covered by any balance and succeeds, yet it changes nothing and so must
    // stay silent.
    EXPECT_TRUE(Orvane::Market().Debit("coins", 0));
    Orvane::Market().Credit("coins", 0);
    Orvane::Market().Credit("coins", -3);
    EXPECT_EQ(Orvane::Market().GetBalance("coins"), 5);
    EXPECT_TRUE(seen.empty());
    // The balance is already 5, so a plain addition would overflow; the result has to stop at the
    // maximum.
    Orvane::Market().Credit("coins", std::numeric_limits<int64_t>::max());
    EXPECT_EQ(Orvane::Market().GetBalance("coins"), std::numeric_limits<int64_t>::max()) << "saturates, never wraps";
}

TEST_F(OrvaneMarketTest, BalancesAreStoredWithThePublishersOwnValues) {
    Orvane::Market().Credit("coins", 77);
    Orvane::Core().SaveBucketData();
    Reopen();
    EXPECT_EQ(Orvane::Market().GetBalance("coins"), 77);
    EXPECT_EQ(
        publisher_testing::Query(DbPath(), "SELECT bucket FROM stored_values WHERE key = 'orvane_market_balance'"),
        std::vector<std::string>{"BUCKET_PUBLISHER"});
}

TEST_F(OrvaneMarketTest, AListenerMayLeaveWhileBeingTold) {
    int calls = 0;
    int self = 0;
    // The id is known only after this call returns, so the callback captures self by reference and
    // reads it when the first notice comes.
    self = Orvane::Market().AddBalanceUpdated([&] {
        ++calls;
        Orvane::Market().RemoveBalanceUpdated(self);
    });
    Orvane::Market().Credit("coins", 1);
    Orvane::Market().Credit("coins", 1);
    EXPECT_EQ(calls, 1);
    // The fixture's listener still hears both credits: one listener leaving in the middle of a
    // notice must not make another miss it.
    EXPECT_EQ(seen.size(), 2u);
}

}  // namespace
