#pragma once
// "shop_cosmetic": one collection item unlocked in the shop (bought, won at random or
// through an advert). Opened when made; Close sends it.
#include <cstdint>
#include <string>

#include "services/save/analytics_object_base.h"

class ShopCosmeticAnalytics : public AnalyticsObjectBase {
public:
    static constexpr const char* EVENT_NAME = "shop_cosmetic";
    ShopCosmeticAnalytics(const std::string& customisationId, const std::string& customisationType, int cost,
                          int64_t remainingBalance, bool isRvPurchase, bool isRandomUnlock);
};
