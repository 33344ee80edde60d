#pragma once
// The publisher layer's market (engine::Orvane::Market) as the market bank reads it.
// The runner connects it to MivraBank at start-up and disconnects it at shut-down.
#include "economy/bank/market_balance.h"

namespace ZBGameplay {

class PublisherMarket final : public IMarketBalance {
public:
    PublisherMarket();
    ~PublisherMarket() override;
    PublisherMarket(const PublisherMarket&) = delete;
    PublisherMarket& operator=(const PublisherMarket&) = delete;

    int64_t GetBalance(std::string_view currencyId) const override;
    void Credit(std::string_view currencyId, int64_t amount) override;
    bool Debit(std::string_view currencyId, int64_t amount) override;
    MulticastEvent<BasicDelegate>& BalanceUpdated() override { return m_updated; }

private:
    MulticastEvent<BasicDelegate> m_updated;
    int m_listener = 0;
};

}  // namespace ZBGameplay
