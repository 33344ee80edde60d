#pragma once
// "progress_reward": the player's answer to an offered progress reward.
#include <string>

#include "services/save/analytics_object_base.h"

class ProgressRewardAnalytics : public AnalyticsObjectBase {
public:
    static constexpr const char* EVENT_NAME = "progress_reward";
    ProgressRewardAnalytics(const std::string& objectId, bool rewarded) : AnalyticsObjectBase(EVENT_NAME) {
        AddStringParam(0, objectId);
        AddBoolParam(0, rewarded);
    }
};
