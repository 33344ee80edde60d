/*
 * Checks how the banks keep balances, announce changes and report them to analytics. Banks are
 * built as components in a fresh world over a private store, while a recorder on the static
 * MoneyValueChanged event collects the announced balances in order. LocalBank keeps its money in
 * that store, so tests seed it before the bank is made and find it again after Restart. MivraBank
 * leaves the balance to a market, played here by an in-memory one that has to be disconnected
 * before it is destroyed. Analytics records merge in an open event, so a test closes analytics
 * before it reads the complete list.
 */
#include <gtest/gtest.h>

#include <map>

#include "economy/bank/local_bank.h"
#include "economy/bank/mivra_bank.h"
#include "economy/economy_fixture.h"
#include "flow/gameplay_events.h"
#include "platform/core/scene.h"
#include "services/facade/zembrik.h"
#include "support/invariants.h"

namespace {

using ZBGameplay::BaseBank;
using ZBGameplay::LocalBank;
using ZBGameplay::MivraBank;

class BankTest : public economy_testing::EconomyFixture {
protected:
    void SetUp() override {
        EconomyFixture::SetUp();
        // Connected before any bank exists, so the balance a bank announces when it is made is
        // recorded as well and comes first in the list.
        connections += BaseBank::MoneyValueChanged.Connect(
            LongDelegate::FromCallable(this, [this](int64_t v) { announced.push_back(v); }));
    }
    void TearDown() override {
        // The event is static and the callback captures this fixture, so the connection is dropped
        // before the rest is torn down.
        connections.reset();
        EconomyFixture::TearDown();
    }
    LocalBank* MakeBank(int64_t storedBalance = 0) {
        // Stored before the component is added, because the bank takes up its balance at that
        // point. Zero writes nothing and leaves the store as it is, which lets the restart test
        // find its 7 again.
        if (storedBalance != 0) Zembrik::SetLong(LocalBank::MONEY_KEY, storedBalance);
        return Make("Bank")->AddComponent<LocalBank>();
    }
    // Sends the open analytics events, so the file holds every record.
    std::vector<economy_testing::SentEvent> FlushAndRead() {
        engine::Orvane::Analytics().Close();
        return SentEvents();
    }

    std::vector<int64_t> announced;
    SubscriptionSet connections;
};

TEST_F(BankTest, InstanceIsTheBankInTheSceneAndAnnouncesItsBalance) {
    LocalBank* bank = MakeBank(42);
    EXPECT_EQ(BaseBank::Instance(), bank);
    EXPECT_EQ(announced, std::vector<int64_t>{42});
}

TEST_F(BankTest, InstanceMakesALocalBankWhenThereIsNone) {
    BaseBank* bank = BaseBank::Instance();
    ASSERT_NE(bank, nullptr);
    EXPECT_NE(dynamic_cast<LocalBank*>(bank), nullptr);
    // The second call has to find the bank made by the first one and not make another.
    EXPECT_EQ(BaseBank::Instance(), bank);
    EXPECT_TRUE(bank->gameObject().scene()->persistent()) << "made on first use, it still outlives the stage";
}

TEST_F(BankTest, ABankPlacedInASceneMovesToThePersistentScene) {
    LocalBank* bank = MakeBank();
    ASSERT_EQ(BaseBank::Instance(), bank);
    EXPECT_TRUE(bank->gameObject().scene()->persistent());
}

TEST_F(BankTest, ASecondBankGivesWay) {
    LocalBank* first = MakeBank();
    Make("Other")->AddComponent<LocalBank>();
    // Gives the second bank a step to withdraw before the first one is tested.
    Step();
    EXPECT_EQ(BaseBank::Instance(), first);
    announced.clear();
    first->AddMoney(3);
    EXPECT_EQ(announced, std::vector<int64_t>{3}) << "the second bank must not be listening";
}

TEST_F(BankTest, AddMoneyStoresAnnouncesAndSurvivesARestart) {
    MakeBank()->AddMoney(7);
    EXPECT_EQ(Zembrik::GetLong(LocalBank::MONEY_KEY, 0), 7);
    EXPECT_EQ(announced.back(), 7);
    // Restart destroys the world and the first bank with it, so a new bank has to be made and can
    // only know the balance from the store.
    Restart();
    EXPECT_EQ(MakeBank()->Money(), 7);
}

TEST_F(BankTest, CoinsOfOneStageMergeIntoOneEarnedEvent) {
    LocalBank* bank = MakeBank(10);
    // Five additions of 1 to a stored 10 become one event with money 5 and balance 15, not five
    // events.
    for (int i = 0; i < 5; ++i) bank->AddMoney(1);
    auto events = FlushAndRead();
    ASSERT_EQ(events.size(), 1u);
    const auto& e = events[0];
    EXPECT_EQ(e.name, "currency_earned");
    EXPECT_EQ(e.Int("i0"), 0);   // level
    EXPECT_EQ(e.Int("i1"), 0);   // stage
    EXPECT_EQ(e.Int("i2"), 5);   // money of the merged records
    EXPECT_EQ(e.Int("i3"), 15);  // the balance after the last one
    EXPECT_EQ(e.Str("s0"), "none");
    EXPECT_EQ(e.Str("s1"), "collect");
}

TEST_F(BankTest, ADifferentKindOfRecordClosesTheOpenEvent) {
    LocalBank* bank = MakeBank();
    bank->AddMoney(3);
    bank->AddMoney(4);
    EXPECT_TRUE(SentEvents().empty()) << "the earned event stays open while coins arrive";
    // The purchase closes the earned event, which goes out with 3 + 4 = 7. The purchase's own
    // event is now the open one, so the file holds a single record.
    ASSERT_TRUE(bank->Purchase(5));
    auto sent = SentEvents();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].name, "currency_earned");
    EXPECT_EQ(sent[0].Int("i2"), 7);

    // Another kind of record again, so it closes the purchase event in turn.
    bank->AddMoney(2, "offline_earnings", "collect");
    auto all = FlushAndRead();
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[1].name, "purchase");
    EXPECT_EQ(all[1].Int("i2"), -5);
    // The balance belongs to the moment of the purchase: 7 - 5 = 2, not the 4 reached after the
    // next addition.
    EXPECT_EQ(all[1].Int("i3"), 2);
    EXPECT_FALSE(all[1].Has("s0"));
    EXPECT_FALSE(all[1].Has("s1"));
    EXPECT_EQ(all[2].name, "currency_earned");
    EXPECT_EQ(all[2].Str("s0"), "offline_earnings");
    EXPECT_EQ(all[2].Int("i2"), 2);
}

TEST_F(BankTest, ANewStageStartsANewEvent) {
    LocalBank* bank = MakeBank();
    bank->AddMoney(1);
    // The stage number is part of the record, so coins from before and after this call can't share
    // an event. The first goes out with stage 0 and money 1; the other two merge under stage 1
    // with money 2.
    engine::Orvane::GameCore().ProgressManager().CompleteStage(3);
    bank->AddMoney(1);
    bank->AddMoney(1);
    auto events = SentEventsNamed("currency_earned");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].Int("i1"), 0);
    EXPECT_EQ(events[0].Int("i2"), 1);
    auto all = FlushAndRead();
    std::vector<economy_testing::SentEvent> earned;
    for (auto& e : all) {
        // Picks out the earned events, so that other records in the file don't affect the count.
        if (e.name == "currency_earned") earned.push_back(e);
    }
    ASSERT_EQ(earned.size(), 2u);
    EXPECT_EQ(earned[1].Int("i1"), 1);
    EXPECT_EQ(earned[1].Int("i2"), 2);
}

TEST_F(BankTest, RecordsAfterTheOpenEventWasSentStartAFreshOne) {
    // The bank runs into an event that was already sent, and the error this may log must not count
    // against the test.
    testing_support::ExpectLoggedErrors();
    LocalBank* bank = MakeBank();
    bank->AddMoney(1);
    engine::Orvane::Analytics().Close();  // sends the open event behind the bank's back
    bank->AddMoney(2);
    auto events = FlushAndRead();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1].name, "currency_earned");
    // The amount is 2 and not 3: the coin that was already sent must not be counted again.
    EXPECT_EQ(events[1].Int("i2"), 2);
}

struct SilentAddCase {
    const char* name;
    int64_t money;
    bool hasContext;
    // The balance after the addition, starting from 10 in each case.
    int64_t expectedBalance;
};

TEST_F(BankTest, ZeroNegativeOrContextFreeAdditionsAreNotReported) {
    const SilentAddCase cases[] = {
        {"zero", 0, true, 10},
        {"negative, may go below zero", -15, true, -5},
        {"no context", 6, false, 16},
    };
    for (const auto& c : cases) {
        // A restart keeps the store, so the balance of the previous case is still there until
        // MakeBank(10) overwrites it.
        Restart();
        announced.clear();
        LocalBank* bank = MakeBank(10);
        // An explicit nullopt means no context. Leaving the argument out is different: the context
        // is then "none" and the addition is reported.
        bank->AddMoney(c.money, c.hasContext ? std::optional<std::string>("none") : std::nullopt);
        EXPECT_EQ(bank->Money(), c.expectedBalance) << c.name;
        // Each addition is announced even when nothing changes, so the zero case records 10 twice.
        EXPECT_EQ(announced, (std::vector<int64_t>{10, c.expectedBalance})) << c.name;
        FlushAndRead();
        EXPECT_TRUE(SentEventsNamed("currency_earned").empty()) << c.name;
    }
}

TEST_F(BankTest, PurchaseNeedsTheWholeCost) {
    LocalBank* bank = MakeBank(100);
    EXPECT_TRUE(bank->CanAfford(100));
    EXPECT_FALSE(bank->CanAfford(101));
    announced.clear();
    // A refused purchase leaves no trace: the balance stays, nothing is announced and no event is
    // written.
    EXPECT_FALSE(bank->Purchase(101));
    EXPECT_EQ(bank->Money(), 100);
    EXPECT_TRUE(announced.empty());
    EXPECT_TRUE(FlushAndRead().empty());

    // Spending the whole balance is allowed, which leaves exactly 0.
    EXPECT_TRUE(bank->Purchase(100));
    EXPECT_EQ(bank->Money(), 0);
    EXPECT_EQ(announced, std::vector<int64_t>{0});
}

TEST_F(BankTest, PurchaseWithNinetyNineOfAHundredFails) {
    LocalBank* bank = MakeBank(99);
    EXPECT_FALSE(bank->Purchase(100));
    EXPECT_EQ(bank->Money(), 99);
}

TEST_F(BankTest, CurrenciesHaveSeparateBalances) {
    LocalBank* bank = MakeBank(10);
    bank->AddMoney(50, "none", "collect", "gems");
    EXPECT_EQ(bank->Money(), 10);
    EXPECT_EQ(bank->Money("gems"), 50);
    // The event carries only a number, without its currency, so a listener sees the gems balance
    // of 50 here although the default currency still stands at 10.
    EXPECT_EQ(announced.back(), 50);
    EXPECT_FALSE(bank->Purchase(51, {}, "gems"));
    EXPECT_TRUE(bank->Purchase(20, {}, "gems"));
    EXPECT_EQ(bank->Money("gems"), 30);
    EXPECT_EQ(bank->Money(), 10);
}

TEST_F(BankTest, OverrideSetsTheBalanceAndIsReported) {
    LocalBank* bank = MakeBank(10);
    bank->OverrideMoney(500);
    EXPECT_EQ(bank->Money(), 500);
    EXPECT_EQ(announced.back(), 500);
    auto events = FlushAndRead();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].name, "override");
    // An override reports the new balance as its money too: 500 in both fields, not the difference
    // of 490.
    EXPECT_EQ(events[0].Int("i2"), 500);
    EXPECT_EQ(events[0].Int("i3"), 500);
    EXPECT_FALSE(events[0].Has("s0"));
}

TEST_F(BankTest, MoneyEarnedCountsFromTheStartOfTheStage) {
    LocalBank* bank = MakeBank(250);
    GameplayEvents::SendGameStartedEvent();
    EXPECT_EQ(bank->GetMoneyEarned(), 0);
    bank->AddMoney(1);
    bank->AddMoney(1);
    EXPECT_EQ(bank->GetMoneyEarned(), 2);
    // A second start counts from the balance at that moment, so the two coins earned before it no
    // longer show.
    GameplayEvents::SendGameStartedEvent();
    EXPECT_EQ(bank->GetMoneyEarned(), 0);
}

TEST_F(BankTest, BeforeTheFirstRoundMoneyEarnedCountsFromStartUp) {
    LocalBank* bank = MakeBank(250);
    // The stored 250 was there when the bank started, so it doesn't count as earned.
    EXPECT_EQ(bank->GetMoneyEarned(), 0);
    bank->AddMoney(2);
    EXPECT_EQ(bank->GetMoneyEarned(), 2);
}

TEST_F(BankTest, ADestroyedBankStopsListening) {
    LocalBank* bank = MakeBank(250);
    world->Destroy(&bank->gameObject());
    // The step lets the destruction finish before the events are raised.
    Step();
    // A dead listener would be called here.
    GameplayEvents::SendGameStartedEvent();
    BaseBank::SendMoneyValueChanged(3);
    EXPECT_EQ(BaseBank::MoneyValueChanged.SubscriberCount(), 1u);  // only this test's recorder
}

TEST_F(BankTest, AnalyticsNumbersSaturateAt32Bits) {
    LocalBank* bank = MakeBank(0);
    // Five billion is above the 32-bit maximum of 2147483647, so both analytics fields stop at
    // that maximum. Plain truncation would report 705032704 instead. The balance itself is 64 bits
    // wide and stays exact.
    bank->AddMoney(int64_t{5'000'000'000});
    auto events = FlushAndRead();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].Int("i2"), 2147483647);
    EXPECT_EQ(events[0].Int("i3"), 2147483647);
    EXPECT_EQ(bank->Money(), 5'000'000'000);
}

// A market that keeps balances in memory and reports every change once.
class FakeMarket : public ZBGameplay::IMarketBalance {
public:
    // The transparent comparison lets find take a string_view directly. The [] operator still
    // needs a std::string key, hence the conversions in Credit and Debit.
    std::map<std::string, int64_t, std::less<>> balances;
    MulticastEvent<BasicDelegate> updated;

    int64_t GetBalance(std::string_view currency) const override {
        // Looks up without inserting, so an unknown currency reads as 0 and gets no entry.
        auto it = balances.find(currency);
        return it == balances.end() ? 0 : it->second;
    }
    void Credit(std::string_view currency, int64_t amount) override {
        balances[std::string(currency)] += amount;
        // Raised after the balance has changed, because a listener that reads the balance back has
        // to see the new value.
        updated.Raise();
    }
    bool Debit(std::string_view currency, int64_t amount) override {
        // A refused debit returns before anything is changed or raised, so listeners hear of
        // successful changes only.
        if (GetBalance(currency) < amount) return false;
        balances[std::string(currency)] -= amount;
        updated.Raise();
        return true;
    }
    MulticastEvent<BasicDelegate>& BalanceUpdated() override { return updated; }
};

class MivraBankTest : public BankTest {
protected:
    void TearDown() override {
        // The market is set through a static call and would stay connected after this test. It is
        // taken away while both the banks and the market object still exist.
        MivraBank::SetMarket(nullptr);
        BankTest::TearDown();
    }
    MivraBank* MakeMivra() {
        auto* bank = Make("Market")->AddComponent<MivraBank>();
        bank->m_defaultCurrency = "coins";
        return bank;
    }
    FakeMarket market;  // outlives the banks: TearDown disconnects it first
};

TEST_F(MivraBankTest, WithoutAMarketTheBalanceIsZeroAndAdditionsAreLostLoudly) {
    testing_support::ExpectLoggedErrors();
    MivraBank* bank = MakeMivra();
    EXPECT_EQ(bank->Money(), 0);
    bank->AddMoney(5);
    // The amount is announced even though no market took it, so the announced 5 and the balance of
    // 0 differ here.
    EXPECT_EQ(announced.back(), 5);
    EXPECT_EQ(bank->Money(), 0);
    // Counted before the purchases, so the single error comes from the lost addition.
    EXPECT_EQ(engine::Log::Errors().size(), 1u);
    EXPECT_FALSE(bank->Purchase(1));
    // A cost of zero is covered by a balance of zero. This purchase is reported and the refused
    // one isn't, which gives two events together with the lost addition.
    EXPECT_TRUE(bank->Purchase(0));
    auto events = FlushAndRead();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].name, "currency_earned");
    EXPECT_EQ(events[1].name, "purchase");
}

TEST_F(MivraBankTest, TheMarketHoldsTheBalanceAndEachChangeIsAnnouncedOnce) {
    MivraBank::SetMarket(&market);
    MivraBank* bank = MakeMivra();
    // Drops whatever connecting the market and making the bank announced, so that only the
    // addition is left to check.
    announced.clear();
    bank->AddMoney(30);
    EXPECT_EQ(market.balances["coins"], 30);
    EXPECT_EQ(bank->Money(), 30);
    // The market raises its update during the credit. If the bank also announced the addition
    // itself, the list would hold 30 twice.
    EXPECT_EQ(announced, std::vector<int64_t>{30});

    announced.clear();
    // Goes round the bank, which has to notice through the market's update and announce 30 + 5 =
    // 35.
    market.Credit("coins", 5);  // the publisher side changes it
    EXPECT_EQ(announced, std::vector<int64_t>{35});

    announced.clear();
    EXPECT_FALSE(bank->Purchase(36));
    EXPECT_TRUE(announced.empty());
    EXPECT_TRUE(bank->Purchase(35));
    EXPECT_EQ(market.balances["coins"], 0);
    EXPECT_EQ(announced, std::vector<int64_t>{0});

    bank->AddMoney(4, "none", "collect", "gems");
    EXPECT_EQ(market.balances["gems"], 4);
    EXPECT_EQ(bank->Money(), 0);
}

TEST_F(MivraBankTest, OverrideOnlyReports) {
    market.balances["coins"] = 9;
    MivraBank::SetMarket(&market);
    MivraBank* bank = MakeMivra();
    bank->OverrideMoney(100);
    // The market owns the balance, so the override doesn't reach it and the 9 stays, while the
    // event is still written.
    EXPECT_EQ(bank->Money(), 9);
    auto events = FlushAndRead();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].name, "override");
}

TEST_F(MivraBankTest, ADestroyedBankLeavesTheMarket) {
    MivraBank::SetMarket(&market);
    MivraBank* bank = MakeMivra();
    // Shows that the bank was connected at all; without this, the 0 after its destruction would
    // prove nothing.
    EXPECT_EQ(market.updated.SubscriberCount(), 1u);
    world->Destroy(&bank->gameObject());
    Step();
    EXPECT_EQ(market.updated.SubscriberCount(), 0u);
}

TEST_F(MivraBankTest, ConnectingAMarketLaterRefreshesTheBalance) {
    MivraBank* bank = MakeMivra();
    // Written straight into the map, which raises no update, so the 12 announced below can only
    // come from connecting the market.
    market.balances["coins"] = 12;
    announced.clear();
    MivraBank::SetMarket(&market);
    EXPECT_EQ(announced, std::vector<int64_t>{12});
    EXPECT_EQ(bank->Money(), 12);
    // A bank that already exists when the market arrives must subscribe exactly once, or it would
    // announce later changes twice.
    EXPECT_EQ(market.updated.SubscriberCount(), 1u);
}

}  // namespace
