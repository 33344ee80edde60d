/*
 * Routes money requests to one shared market pointer and keeps a list of live banks, so that
 * replacing the market subscribes each of them again. Credits and debits are not announced here:
 * the market's update event calls Refresh, which reads the default currency's balance and raises
 * MoneyValueChanged. When no market call is made, AddMoney and Purchase raise the event
 * themselves.
 */
#include "economy/bank/mivra_bank.h"

#include <vector>

#include "platform/core/log.h"

namespace ZBGameplay {

namespace {

IMarketBalance* g_market = nullptr;
std::vector<MivraBank*> g_banks;  // live, initialised market banks, to re-connect

}  // namespace

// May be called before a bank exists, since Init picks up the stored pointer later. Refreshing
// after each connection makes displays show the new market's balance, or 0 after nullptr.
void MivraBank::SetMarket(IMarketBalance* market) {
    g_market = market;
    for (MivraBank* bank : g_banks) {
        bank->Connect(market);
        bank->Refresh();
    }
}

IMarketBalance* MivraBank::Market() { return g_market; }

void MivraBank::Init() {
    BaseBank::Init();
    g_banks.push_back(this);
    Connect(g_market);
}

void MivraBank::OnDestroy() {
    Disconnect();
    // Leaving the list keeps a later SetMarket from calling a destroyed bank.
    std::erase(g_banks, this);
    BaseBank::OnDestroy();
}

void MivraBank::Connect(IMarketBalance* market) {
    // Dropping the old subscription first keeps a repeated connection to the same market from
    // refreshing twice per change.
    Disconnect();
    m_connected = market;
    if (m_connected)
        m_marketUpdates = m_connected->BalanceUpdated().Connect(BasicDelegate::Bind<&MivraBank::Refresh>(this));
}

void MivraBank::Disconnect() {
    m_marketUpdates.reset();
    m_connected = nullptr;
}

void MivraBank::Refresh() { SendMoneyValueChanged(Money()); }

int64_t MivraBank::Money(std::string_view currencyID) {
    return g_market ? g_market->GetBalance(Currency(currencyID)) : 0;
}

void MivraBank::AddMoney(int64_t money, std::optional<std::string> context, std::optional<std::string> rewardType,
                         std::string_view currencyID) {
    const std::string_view currency = Currency(currencyID);
    const int64_t balance = Money(currency) + money;
    if (money > 0 && context) SendBankAnalyticsEvent(EARNED_EVENT, money, balance, context, rewardType);
    if (!g_market) {
        if (money != 0)
            engine::Log::Error(gameObject().name() + ": no market connected; " + std::to_string(money) +
                               " money not kept");
        SendMoneyValueChanged(balance);
        return;
    }
    // The market announces the new balance itself through its update event.
    if (money > 0) {
        g_market->Credit(currency, money);
    } else if (money < 0) {
        g_market->Debit(currency, -money);
    } else {
        SendMoneyValueChanged(balance);
    }
}

void MivraBank::OverrideMoney(int64_t money, std::string_view) {
    // The market's balance is the publisher's to set; only the request is recorded.
    SendBankAnalyticsEvent(OVERRIDE_EVENT, money, money, std::string(), std::string());
}

bool MivraBank::Purchase(int64_t cost, std::string_view, std::string_view currencyID) {
    const std::string_view currency = Currency(currencyID);
    const int64_t balance = Money(currency);
    if (balance < cost) return false;
    // The market has the last word: if it refuses the debit, the purchase ends before anything is
    // recorded.
    if (g_market && cost > 0 && !g_market->Debit(currency, cost)) return false;
    SendBankAnalyticsEvent(PURCHASE_EVENT, -cost, balance - cost, std::string(), std::string());
    if (!g_market || cost <= 0) SendMoneyValueChanged(balance - cost);
    return true;
}

}  // namespace ZBGameplay
