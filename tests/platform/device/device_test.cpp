/*
 * Checks how total memory and airplane mode are derived from the text of Linux system files.
 * Fixture files stand in for the route tables through SetRouteTablePaths, while the parsers also
 * take text directly. One memory test reads the real machine and so asks just for a positive
 * number.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/core/resources.h"
#include "platform/device/network_state.h"
#include "platform/device/system_memory.h"

namespace {

std::string Data(const std::string& name) { return std::string(AISLEMOB_TEST_DATA_DIR) + "/publisher/" + name; }

std::string Text(const std::string& name) {
    std::string out;
    engine::Resources::ReadFile(Data(name), out);
    return out;
}

TEST(SystemMemory, MemTotalIsReadInMegabytes) {
    // The file counts in kB, and integer division drops the rest: 16318480 / 1024 gives 15936. A
    // missing MemTotal line and a value that is not a number both give -1.
    EXPECT_EQ(engine::Device::ParseMemTotalMB(Text("meminfo.txt")), 16318480 / 1024);
    EXPECT_EQ(engine::Device::ParseMemTotalMB("MemFree: 12 kB\n"), -1);
    EXPECT_EQ(engine::Device::ParseMemTotalMB("MemTotal: lots\n"), -1);
}

TEST(SystemMemory, TheMachineReportsSomeMemory) { EXPECT_GT(engine::Device::SystemMemorySizeMB(), 0); }

struct RouteCase {
    const char* ipv4;
    const char* ipv6;
    bool airplane;
};

class AirplaneMode : public ::testing::TestWithParam<RouteCase> {
protected:
    // The paths are static state, so without this call later tests would go on reading the fixture
    // tables.
    void TearDown() override { engine::Device::SetRouteTablePaths({}, {}); }
};

TEST_P(AirplaneMode, FollowsWhetherAnyRouteLeavesTheMachine) {
    const RouteCase& c = GetParam();
    engine::Device::SetRouteTablePaths(Data(c.ipv4), Data(c.ipv6));
    EXPECT_EQ(engine::Device::IsAirplaneMode(), c.airplane) << c.ipv4 << " + " << c.ipv6;
}

// One usable route in either table is enough to turn airplane mode off, as the fourth row shows
// with an empty IPv4 table and an IPv6 default route. A table file that is missing counts as
// having no routes, so two missing files read as airplane mode.
INSTANTIATE_TEST_SUITE_P(RouteTables, AirplaneMode,
                         ::testing::Values(RouteCase{"route_default.txt", "missing.txt", false},
                                           RouteCase{"route_empty.txt", "missing.txt", true},
                                           RouteCase{"route_loopback_and_down.txt", "ipv6_route_link_local_only.txt",
                                                     true},
                                           RouteCase{"route_empty.txt", "ipv6_route_default.txt", false},
                                           RouteCase{"missing.txt", "missing.txt", true}));

TEST(RouteTables, OnlyUpRoutesOffLoopbackCount) {
    EXPECT_TRUE(engine::Device::HasIPv4Route(Text("route_default.txt")));
    EXPECT_FALSE(engine::Device::HasIPv4Route(Text("route_loopback_and_down.txt")));
    EXPECT_FALSE(engine::Device::HasIPv4Route(""));
    EXPECT_FALSE(engine::Device::HasIPv6Route(Text("ipv6_route_link_local_only.txt")));
    EXPECT_TRUE(engine::Device::HasIPv6Route(Text("ipv6_route_default.txt")));
}

}  // namespace
