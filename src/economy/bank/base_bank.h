#pragma once
// The player's money. One bank component lives in the permanent scene and makes
// itself the instance that BaseBank::Instance() returns; LocalBank keeps the balance
// in stored values, MivraBank leaves it to the publisher layer's market.
//
// Every new balance is announced on MoneyValueChanged (the currency is not passed).
// Money flows go to analytics; consecutive records of the same kind, context and
// stage are merged into one open event whose money grows, so a stream of single
// coins becomes one "currency_earned" event per stage.
//
// Amounts are 64-bit; an absent (empty) currency id means the main currency.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "flow/events/subscription.h"
#include "flow/gameplay_events.h"
#include "platform/core/singleton_component.h"

namespace ZBGameplay {

class BaseBank : public engine::SingletonComponent<BaseBank> {
public:
    static constexpr const char* EARNED_EVENT = "currency_earned";
    static constexpr const char* PURCHASE_EVENT = "purchase";
    static constexpr const char* OVERRIDE_EVENT = "override";

    static inline constinit MulticastEvent<LongDelegate> MoneyValueChanged;
    static void SendMoneyValueChanged(int64_t newValue) { MoneyValueChanged.Raise(newValue); }

    // The registered bank; else a bank found among the loaded objects; else a new
    // object carrying a LocalBank.
    static BaseBank* Instance();
    static bool Exist() { return SingletonComponent<BaseBank>::Exist(); }

    // An absent context sends no analytics.
    virtual void AddMoney(int64_t money, std::optional<std::string> context = std::string("none"),
                          std::optional<std::string> rewardType = std::string("collect"),
                          std::string_view currencyID = {}) = 0;
    virtual void OverrideMoney(int64_t money, std::string_view currencyId = {}) = 0;
    // False, changing nothing, when the balance is below cost.
    virtual bool Purchase(int64_t cost, std::string_view description = {}, std::string_view currencyID = {}) = 0;
    virtual int64_t Money(std::string_view currencyID = {}) = 0;
    virtual bool CanAfford(int64_t cost, std::string_view currencyID = {}) { return Money(currencyID) >= cost; }

    // Money made since the current stage started.
    int64_t GetMoneyEarned() const { return m_newBankValue - m_moneyAtStartOfStage; }

protected:
    void Init() override;
    void OnDestroy() override;

    // Records one money flow (money and total are reported as 32-bit numbers).
    void SendBankAnalyticsEvent(const std::string& eventType, int64_t money, int64_t total,
                                const std::optional<std::string>& context,
                                const std::optional<std::string>& rewardType);

    int64_t m_moneyAtStartOfStage = 0;
    int64_t m_newBankValue = 0;
    std::string m_lastBankEventId;
    int m_bankEventKey = 0;
    int m_totalBankEventMoney = 0;

private:
    void OnGameStarted();
    void OnMoneyValueChanged(int64_t newValue);
    SubscriptionSet m_events;

    friend struct BaseBankTestAccess;
};

}  // namespace ZBGameplay
