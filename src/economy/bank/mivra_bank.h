#pragma once
// The bank whose balance belongs to the publisher layer's market. It keeps no
// balance itself: it reads, credits and debits the market set with SetMarket, and
// re-announces the balance whenever the market reports a change.
//
// With no market connected the balance reads 0 and additions go nowhere (logged).
#include <string>

#include "economy/bank/base_bank.h"
#include "economy/bank/market_balance.h"
#include "platform/core/field_table.h"

namespace ZBGameplay {

class MivraBank : public BaseBank {
public:
    static constexpr const char* OVERRIDE_MONEY_DESCRIPTION = "OverrideMoney";

    std::string m_defaultCurrency;  // used when a caller names no currency

    static void DescribeFields(engine::FieldTable<MivraBank>& t) {
        t.Field("m_defaultCurrency", &MivraBank::m_defaultCurrency);
    }

    // The market behind every market bank; nullptr disconnects it. The market must
    // outlive its use or be disconnected first.
    static void SetMarket(IMarketBalance* market);
    static IMarketBalance* Market();

    void AddMoney(int64_t money, std::optional<std::string> context = std::string("none"),
                  std::optional<std::string> rewardType = std::string("collect"),
                  std::string_view currencyID = {}) override;
    void OverrideMoney(int64_t money, std::string_view currencyId = {}) override;
    bool Purchase(int64_t cost, std::string_view description = {}, std::string_view currencyID = {}) override;
    int64_t Money(std::string_view currencyID = {}) override;

protected:
    void Init() override;
    void OnDestroy() override;

private:
    std::string_view Currency(std::string_view currencyID) const {
        return currencyID.empty() ? std::string_view(m_defaultCurrency) : currencyID;
    }
    void Refresh();
    void Connect(IMarketBalance* market);
    void Disconnect();

    IMarketBalance* m_connected = nullptr;  // the market whose updates this bank follows
    Subscription m_marketUpdates;
};

}  // namespace ZBGameplay
