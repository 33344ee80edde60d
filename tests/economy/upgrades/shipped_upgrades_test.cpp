// The shipped upgrade assets as a player pays for them: no level is sold once the
// upgrade's value has stopped rising.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "economy/upgrades/upgrade_data.h"
#include "platform/core/log.h"

namespace {

using ZBGameplay::UpgradeData;

constexpr int kLevelsLookedAt = 200;

class ShippedUpgradeTest : public ::testing::TestWithParam<const char*> {};

TEST_P(ShippedUpgradeTest, EveryLevelSoldRaisesTheValue) {
    engine::Log::SetInfoEcho(false);
    const std::shared_ptr<UpgradeData> data = UpgradeData::Load(std::string("Upgrades/") + GetParam());
    ASSERT_TRUE(data);
    for (int level = 0; level < kLevelsLookedAt; ++level) {
        if (data->IsAtLevelCap(level)) return;  // no further level is sold
        EXPECT_GT(data->GetValue(level + 1, true), data->GetValue(level, true))
            << GetParam() << ": level " << level + 1 << " costs " << data->GetCost(level) << " and changes nothing";
        if (::testing::Test::HasFailure()) return;
    }
}

INSTANTIATE_TEST_SUITE_P(Assets, ShippedUpgradeTest,
                         ::testing::Values("capacity", "speed", "workers", "offline_earnings"));

}  // namespace
