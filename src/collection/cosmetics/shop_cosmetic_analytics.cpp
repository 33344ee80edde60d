/*
 * Packs one shop unlock into the parameter slots of an analytics event.
 */
#include "collection/cosmetics/shop_cosmetic_analytics.h"

#include "util/math/saturating.h"

ShopCosmeticAnalytics::ShopCosmeticAnalytics(const std::string& customisationId, const std::string& customisationType,
                                             int cost, int64_t remainingBalance, bool isRvPurchase, bool isRandomUnlock)
    : AnalyticsObjectBase(EVENT_NAME) {
    // Slots are numbered separately for strings, bools and ints, so each kind starts again at 0.
    AddStringParam(0, customisationType);
    AddStringParam(1, customisationId);
    AddBoolParam(0, isRvPurchase);
    AddBoolParam(1, isRandomUnlock);
    AddIntParam(0, cost);
    AddIntParam(1, ZBGameplay::ClampToInt32(remainingBalance));
}
