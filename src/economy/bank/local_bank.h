#pragma once
// The bank whose balance is a stored value: "simple_bank_money", with the currency
// id as sub-key (none for the main currency).
#include "economy/bank/base_bank.h"

namespace ZBGameplay {

class LocalBank : public BaseBank {
public:
    static constexpr const char* MONEY_KEY = "simple_bank_money";

    // A negative amount lowers the balance (it may go below zero) and is not reported.
    void AddMoney(int64_t money, std::optional<std::string> context = std::string("none"),
                  std::optional<std::string> rewardType = std::string("collect"),
                  std::string_view currencyID = {}) override;
    void OverrideMoney(int64_t money, std::string_view currencyId = {}) override;
    bool Purchase(int64_t cost, std::string_view description = {}, std::string_view currencyID = {}) override;
    int64_t Money(std::string_view currencyID = {}) override;
};

}  // namespace ZBGameplay
