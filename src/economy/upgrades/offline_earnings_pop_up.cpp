/*
 * Turns time away into an amount, shows it, and pays it out once. Connect gives the upgrade
 * manager hooks that create the pop-up and call Configure, which fixes m_amount. Each button then
 * ends in Pay, directly for collect or through an advert's callbacks for the multiplied offers.
 * m_paid and m_waitingForAdvert keep those routes from overlapping, while the static s_isShowing
 * tells the manager whether a pop-up is up.
 */
#include "economy/upgrades/offline_earnings_pop_up.h"

#include <cmath>
#include <limits>

#include "economy/bank/base_bank.h"
#include "economy/number_format.h"
#include "economy/upgrades/upgrade_manager.h"
#include "platform/publisher/analytics_schemas.h"
#include "platform/publisher/orvane.h"
#include "services/facade/zembrik.h"

namespace ZBGameplay {

void OfflineEarningsPopUp::Connect() {
    UpgradeManager::OfflineEarningsPopUp hooks;
    hooks.isShowing = [] { return s_isShowing; };
    hooks.show = [](int seconds, float value) {
        auto* popUp = engine::PopUpBase::ShowPopup<OfflineEarningsPopUp>(OFFLINE_EARNINGS_POPUP);
        if (popUp) popUp->Configure(seconds, value);
    };
    UpgradeManager::SetOfflineEarningsPopUp(std::move(hooks));
}

void OfflineEarningsPopUp::Awake() { s_isShowing = true; }

void OfflineEarningsPopUp::OnDestroy() {
    // A pop-up that goes without paying (its screen unloaded) no longer blocks the next one.
    s_isShowing = false;
    // The base stops listening for Back: its listener points at this pop-up.
    engine::PopUpBase::OnDestroy();
}

// Only whole minutes count, and the rate is rounded before multiplying: 7500 seconds at 2.5 per
// minute is 125 times 2, so 250, shown with "2 h 5 min".
void OfflineEarningsPopUp::Configure(int time, float earningsPerMinute) {
    const int64_t minutes = time / 60;
    const double perMinute = std::nearbyint(static_cast<double>(earningsPerMinute));  // halves to even
    const double amount = static_cast<double>(minutes) * perMinute;
    // The product is clamped as a double before the cast, since converting a value outside int's
    // range is undefined.
    m_amount = amount >= static_cast<double>(std::numeric_limits<int>::max())   ? std::numeric_limits<int>::max()
               : amount <= static_cast<double>(std::numeric_limits<int>::min()) ? std::numeric_limits<int>::min()
                                                                                : static_cast<int>(amount);
    if (engine::Text* text = m_amountUI.get()) {
        text->SetText(m_symbol + NumberFormat::Format(static_cast<int64_t>(m_amount), m_earnedAmountFormat));
    }
    if (engine::Text* text = m_timeAwayUI.get()) {
        const int hours = time / 3600;
        const int rest = (time % 3600) / 60;
        text->SetText("You were away " + (hours > 0 ? std::to_string(hours) + " h " : std::string()) +
                      std::to_string(rest) + " min");
    }
    s_isShowing = true;
    // Configuring the same pop-up again updates its figures without counting a second offer.
    if (!m_offerCounted) {
        m_offerCounted = true;
        Zembrik::IncreaseRewardAdOfferedCount();  // the double and triple buttons offer an advert
    }
}

void OfflineEarningsPopUp::OnContinueButtonPressed() {
    // While an advert for a bigger payout plays, its outcome decides what is paid.
    if (m_waitingForAdvert) return;
    Pay(ButtonTypePressed::COLLECT, m_amount);
}
void OfflineEarningsPopUp::OnDoubleButtonPressed() { OfferMultiplied(ButtonTypePressed::DOUBLE, 2); }
void OfflineEarningsPopUp::OnTripleButtonPressed() { OfferMultiplied(ButtonTypePressed::TRIPLE, 3); }

void OfflineEarningsPopUp::OfferMultiplied(ButtonTypePressed type, int multiplier) {
    if (m_paid || m_waitingForAdvert) return;
    // Set before the advert is requested, so further presses are ignored until one of the
    // callbacks reaches Pay, which clears it.
    m_waitingForAdvert = true;
    engine::Handle<OfflineEarningsPopUp> self(this);
    // Widened before multiplying, because three times an amount near int's maximum does not fit an
    // int.
    const int64_t multiplied = static_cast<int64_t>(m_amount) * multiplier;
    Zembrik::ShowRewardAd(
        OFFLINE_EARNINGS_DESCRIPTION,
        [self, type, multiplied] {
            // The pop-up may be gone when the advert ends, and then nothing is paid from here.
            if (OfflineEarningsPopUp* p = self.get()) p->Pay(type, multiplied);
        },
        // No advert, no bonus: the earnings themselves are still the player's.
        [self] {
            if (OfflineEarningsPopUp* p = self.get()) p->Pay(ButtonTypePressed::COLLECT, p->m_amount);
        });
}

void OfflineEarningsPopUp::Pay(ButtonTypePressed type, int64_t amount) {
    if (m_paid) return;
    // Set before anything else happens, so a second call, from whichever button or callback,
    // returns at the top.
    m_paid = true;
    m_waitingForAdvert = false;
    UpgradeManager::Instance()->ResetOfflineTime();
    if (BaseBank* bank = BaseBank::Instance())
        bank->AddMoney(amount, std::string(OFFLINE_EARNINGS_DESCRIPTION), "collect");
    // Comes after both the away-time reset and the deposit, so one save covers the two.
    Zembrik::Save();
    // Past this call only the arguments and static members are used, none of this pop-up's own
    // fields.
    Close();
    s_isShowing = false;
    // Which button paid and how much: "COLLECT:500", "DOUBLE:1000", "TRIPLE:1500".
    static constexpr const char* kNames[] = {"", "COLLECT", "DOUBLE", "TRIPLE"};
    // The enum starts at 1, which is why the name table has an empty entry at index 0.
    engine::Orvane::Analytics().AddEvent(
        engine::PlayerInteractionSchema(PLAYER_INTERACTION_SCHEMA, engine::PlayerInteractionSchema::Action::PRESSED,
                                        std::string(kNames[static_cast<int>(type)]) + ":" + std::to_string(amount)));
}

}  // namespace ZBGameplay
