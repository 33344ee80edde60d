/*
 * Fills one analytics event through its typed setters, closes it and reads the result back from
 * the analytics file, which holds one JSON object per line.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/publisher/orvane.h"
#include "services/save/analytics_object_base.h"
#include "services_test_support.h"
#include "support/invariants.h"

namespace {

class AnalyticsObjectBaseTest : public services_testing::ServicesStoreTest {};

TEST_F(AnalyticsObjectBaseTest, ParametersGoIntoTheOpenEventAndCloseSendsIt) {
    testing_support::ExpectLoggedErrors();
    AnalyticsObjectBase event("shop_cosmetic");
    event.AddStringParam(0, "hats");
    event.AddStringParam(1, "crown");
    event.AddBoolParam(0, true);
    event.AddIntParam(0, 250);
    event.Close();
    std::ifstream in(engine::Orvane::Analytics().FilePath());
    std::string line, last;
    while (std::getline(in, line)) last = line;
    auto j = nlohmann::json::parse(last);
    EXPECT_EQ(j["event"], "shop_cosmetic");
    // Each name is a type letter and the index passed in, so string 1 becomes s1. Indexes count
    // separately for each type.
    EXPECT_EQ(j["params"], (nlohmann::json{{"s0", "hats"}, {"s1", "crown"}, {"i0", 250}, {"b0", true}}));
    // After closing, the handle is gone: further parameters are logged, not sent.
    event.AddIntParam(1, 3);
    EXPECT_EQ(engine::Log::Errors().size(), 1u);
}

}  // namespace
