#pragma once
// The publisher layer's market as the market bank needs it: balances per currency,
// credits, debits and a notice when any balance changed. The publisher binding
// provides one through MivraBank::SetMarket; without one the market bank holds nothing.
#include <cstdint>
#include <string_view>

#include "flow/gameplay_events.h"

namespace ZBGameplay {

class IMarketBalance {
public:
    virtual ~IMarketBalance() = default;
    virtual int64_t GetBalance(std::string_view currencyId) const = 0;
    virtual void Credit(std::string_view currencyId, int64_t amount) = 0;
    // False, changing nothing, when the balance does not cover amount.
    virtual bool Debit(std::string_view currencyId, int64_t amount) = 0;
    // Raised after a balance changed, whoever changed it.
    virtual MulticastEvent<BasicDelegate>& BalanceUpdated() = 0;
};

}  // namespace ZBGameplay
