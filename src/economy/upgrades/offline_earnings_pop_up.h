#pragma once
// The pop-up that pays for the time away. The upgrade manager measures the time and
// shows it from OFFLINE_EARNINGS_POPUP (Connect wires the two together); whole minutes
// away times the earnings upgrade's value per minute, rounded, is the amount. Collect
// pays it; double and triple pay two or three times it after a rewarded advert, and
// the single amount when no advert could be shown. Any payout resets the away time.
#include <cstdint>
#include <string>

#include "platform/core/field_table.h"
#include "platform/core/object.h"
#include "platform/publisher/pop_up_base.h"
#include "platform/ui/text.h"

namespace ZBGameplay {

class OfflineEarningsPopUp : public engine::PopUpBase {
public:
    static constexpr const char* OFFLINE_EARNINGS_DESCRIPTION = "offline_earnings";
    static constexpr const char* PLAYER_INTERACTION_SCHEMA = "reward_offline_earnings";
    static constexpr const char* OFFLINE_EARNINGS_POPUP = "Prefabs/Popups/OfflineEarningsPopUp";
    // Which button paid (the analytics record carries it).
    enum class ButtonTypePressed : int32_t { COLLECT = 1, DOUBLE = 2, TRIPLE = 3 };

    static void DescribeFields(engine::FieldTable<OfflineEarningsPopUp>& t) {
        t.Inherit<engine::PopUpBase>()
            .Field("m_amountUI", &OfflineEarningsPopUp::m_amountUI)
            .Field("m_timeAwayUI", &OfflineEarningsPopUp::m_timeAwayUI)
            .Field("m_earnedAmountFormat", &OfflineEarningsPopUp::m_earnedAmountFormat)
            .Field("m_symbol", &OfflineEarningsPopUp::m_symbol);
    }

    // Hands the upgrade manager the way to show this pop-up from its template path.
    static void Connect();
    static bool IsShowing() { return s_isShowing; }

    void Configure(int time, float earningsPerMinute);
    // The pop-up's buttons.
    void OnContinueButtonPressed();
    void OnDoubleButtonPressed();
    void OnTripleButtonPressed();

    int amount() const { return m_amount; }

    engine::Handle<engine::Text> m_amountUI;
    engine::Handle<engine::Text> m_timeAwayUI;  // optional: how long the player was away
    std::string m_earnedAmountFormat = "#,##0";
    std::string m_symbol = "$";

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OfferMultiplied(ButtonTypePressed type, int multiplier);
    void Pay(ButtonTypePressed type, int64_t amount);

    static inline bool s_isShowing = false;
    int m_amount = 0;
    bool m_paid = false;  // one payout per pop-up, whatever is pressed meanwhile
    bool m_waitingForAdvert = false;
    bool m_offerCounted = false;
};

}  // namespace ZBGameplay
