/*
 * Keeps each currency's balance in a stored long and changes it by reading, computing and writing
 * back, with no copy held in the object. Each change is stored before MoneyValueChanged is raised,
 * so a listener that reads Money() for that currency already gets the announced value.
 */
#include "economy/bank/local_bank.h"

#include <cstdint>

#include "services/facade/zembrik.h"
#include "util/math/saturating.h"

namespace ZBGameplay {

int64_t LocalBank::Money(std::string_view currencyID) { return Zembrik::GetLong(MONEY_KEY, 0, currencyID); }

void LocalBank::AddMoney(int64_t money, std::optional<std::string> context, std::optional<std::string> rewardType,
                         std::string_view currencyID) {
    const int64_t balance = SaturatingAdd(Money(currencyID), money);
    Zembrik::SetLong(MONEY_KEY, balance, currencyID);
    if (money > 0 && context) SendBankAnalyticsEvent(EARNED_EVENT, money, balance, context, rewardType);
    SendMoneyValueChanged(balance);
}

void LocalBank::OverrideMoney(int64_t money, std::string_view currencyId) {
    SendBankAnalyticsEvent(OVERRIDE_EVENT, money, money, std::string(), std::string());
    Zembrik::SetLong(MONEY_KEY, money, currencyId);
    SendMoneyValueChanged(money);
}

bool LocalBank::Purchase(int64_t cost, std::string_view, std::string_view currencyID) {
    const int64_t balance = Money(currencyID);
    if (balance < cost) return false;
    const int64_t remaining = SaturatingAdd(balance, -cost);
    // Reported as a negative flow: with 100 in the bank, a cost of 30 records -30 with a total of
    // 70.
    SendBankAnalyticsEvent(PURCHASE_EVENT, -cost, remaining, std::string(), std::string());
    Zembrik::SetLong(MONEY_KEY, remaining, currencyID);
    SendMoneyValueChanged(remaining);
    return true;
}

}  // namespace ZBGameplay
