/*
 * Reads and writes currency balances through OrvaneCore and holds no copy of its own. Credit and
 * Debit read the balance, check the amount, store the result and only then call Announce, so a
 * listener that asks already gets the new balance.
 */
#include "platform/publisher/orvane_market.h"

#include <limits>

#include "platform/publisher/orvane_core.h"

namespace engine {

int64_t OrvaneMarket::GetBalance(std::string_view currencyId) const {
    return m_core.GetLong(MARKET_BALANCE_KEY, 0, currencyId);
}

void OrvaneMarket::Credit(std::string_view currencyId, int64_t amount) {
    if (amount <= 0) return;
    const int64_t balance = GetBalance(currencyId);
    // A balance at the top of the range stays there rather than wrapping negative.
    const int64_t room = std::numeric_limits<int64_t>::max() - balance;
    // With a balance of max - 3 and a credit of 5, room is 3, so max is stored.
    m_core.SetLong(MARKET_BALANCE_KEY, amount > room ? std::numeric_limits<int64_t>::max() : balance + amount,
                   currencyId);
    Announce();
}

bool OrvaneMarket::Debit(std::string_view currencyId, int64_t amount) {
    if (amount < 0) return false;
    const int64_t balance = GetBalance(currencyId);
    if (balance < amount) return false;
    // A covered debit of zero succeeds without a write or a notice.
    if (amount == 0) return true;
    m_core.SetLong(MARKET_BALANCE_KEY, balance - amount, currencyId);
    Announce();
    return true;
}

int OrvaneMarket::AddBalanceUpdated(Listener listener) {
    const int id = m_nextListenerId++;
    m_listeners.emplace_back(id, std::move(listener));
    return id;
}

void OrvaneMarket::RemoveBalanceUpdated(int id) {
    std::erase_if(m_listeners, [id](const auto& entry) { return entry.first == id; });
}

void OrvaneMarket::Announce() {
    // Working on a copy also means that a listener removed during the round is still called in it.
    const auto listeners = m_listeners;  // a listener may remove itself
    for (const auto& entry : listeners) entry.second();
}

}  // namespace engine
