/*
 * Passes balance reads, credits and debits straight to the publisher layer and turns its balance
 * callback into the event that market banks subscribe to.
 */
#include "economy/bank/publisher_market.h"

#include "platform/publisher/orvane.h"

namespace ZBGameplay {

PublisherMarket::PublisherMarket()
    : m_listener(engine::Orvane::Market().AddBalanceUpdated([this] { m_updated.Raise(); })) {}

// The callback captures this, so it is removed here, before m_updated is destroyed.
PublisherMarket::~PublisherMarket() { engine::Orvane::Market().RemoveBalanceUpdated(m_listener); }

int64_t PublisherMarket::GetBalance(std::string_view currencyId) const {
    return engine::Orvane::Market().GetBalance(currencyId);
}

void PublisherMarket::Credit(std::string_view currencyId, int64_t amount) {
    engine::Orvane::Market().Credit(currencyId, amount);
}

bool PublisherMarket::Debit(std::string_view currencyId, int64_t amount) {
    return engine::Orvane::Market().Debit(currencyId, amount);
}

}  // namespace ZBGameplay
