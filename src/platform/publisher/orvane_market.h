#pragma once
// The publisher layer's market: the balance of each currency, kept in the stored
// values under MARKET_BALANCE_KEY with the currency id as sub-key, and a notice
// after every change, whoever made it. It lives for the process, like the rest of
// the layer, so nothing of a scene owns it.
//
//   engine::Orvane::Market().Credit("coins", 5);
//   int id = engine::Orvane::Market().AddBalanceUpdated([] { ... });
#include <cstdint>
#include <functional>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class OrvaneCore;

class OrvaneMarket {
public:
    static constexpr const char* MARKET_BALANCE_KEY = "orvane_market_balance";

    explicit OrvaneMarket(OrvaneCore& core) : m_core(core) {}

    int64_t GetBalance(std::string_view currencyId) const;
    // A non-positive amount changes nothing and announces nothing.
    void Credit(std::string_view currencyId, int64_t amount);
    // False, changing nothing, when the balance does not cover amount.
    bool Debit(std::string_view currencyId, int64_t amount);

    using Listener = std::function<void()>;
    // Listeners are told in the order they were added; one may remove itself.
    int AddBalanceUpdated(Listener listener);
    void RemoveBalanceUpdated(int id);
    size_t listenerCount() const { return m_listeners.size(); }

private:
    void Announce();

    OrvaneCore& m_core;
    std::vector<std::pair<int, Listener>> m_listeners;
    int m_nextListenerId = 1;
};

}  // namespace engine
