// Paths on the autopilot's floor grid.
#include "autopilot/nav_grid.h"

#include <gtest/gtest.h>

namespace {

// A 10 x 10 floor of unit cells with a wall across z = 5 from x = 0 to x = 7.
NavGrid WallAcross() {
    NavGrid g;
    g.Reset(0.0f, 0.0f, 10.0f, 10.0f, 1.0f);
    // Leaves cells 8 and 9 of row 5 as the only way through.
    for (int x = 0; x <= 7; ++x) g.SetBlocked({x, 5}, true);
    return g;
}

// Looks at the path's points only, not at the straight lines between them.
bool CrossesBlocked(const NavGrid& g, const std::vector<engine::Vector3>& path) {
    for (const engine::Vector3& p : path) {
        if (g.Blocked(g.CellAt(p))) return true;
    }
    return false;
}

TEST(NavGridTest, APathGoesRoundAWallThroughTheGap) {
    const NavGrid g = WallAcross();
    const auto path = g.FindPath({1.5f, 0.0f, 1.5f}, {1.5f, 0.0f, 8.5f});
    ASSERT_FALSE(path.empty());
    EXPECT_FALSE(CrossesBlocked(g, path));
    // With unit cells from the origin, 1.5 falls in cell 1 and 8.5 in cell 8.
    EXPECT_EQ(g.CellAt(path.front()), (NavGrid::CellIndex{1, 1}));
    EXPECT_EQ(g.CellAt(path.back()), (NavGrid::CellIndex{1, 8}));
    bool throughGap = false;
    for (const engine::Vector3& p : path) throughGap = throughGap || (g.CellAt(p).z == 5 && g.CellAt(p).x >= 8);
    EXPECT_TRUE(throughGap);
}

// Both side neighbours of the start are blocked, so refusing the diagonal leaves no way out, which
// FindPath reports as an empty path.
TEST(NavGridTest, ADiagonalStepNeverCutsTheCornerOfABlockedCell) {
    NavGrid g;
    g.Reset(0.0f, 0.0f, 3.0f, 3.0f, 1.0f);
    g.SetBlocked({1, 0}, true);
    g.SetBlocked({0, 1}, true);
    // (0,0) touches (1,1) only at a corner between two blocked cells.
    EXPECT_TRUE(g.FindPath({0.5f, 0.0f, 0.5f}, {2.5f, 0.0f, 2.5f}).empty());
}

TEST(NavGridTest, AGoalBehindAClosedWallHasNoPath) {
    NavGrid g = WallAcross();
    for (int x = 8; x < 10; ++x) g.SetBlocked({x, 5}, true);
    EXPECT_TRUE(g.FindPath({1.5f, 0.0f, 1.5f}, {1.5f, 0.0f, 8.5f}).empty());
}

TEST(NavGridTest, ABlockedGoalOrStartMovesToTheNearestFreeCell) {
    const NavGrid g = WallAcross();
    // Both points lie in cell (3, 5), inside the wall, so start and goal both have to move.
    const auto path = g.FindPath({3.5f, 0.0f, 5.5f}, {3.5f, 0.0f, 5.2f});
    ASSERT_FALSE(path.empty());
    EXPECT_FALSE(CrossesBlocked(g, path));
}

TEST(NavGridTest, CostlyCellsAreWalkedRoundWhenAWayRoundExists) {
    NavGrid g;
    g.Reset(0.0f, 0.0f, 10.0f, 10.0f, 1.0f);
    // The cells stay walkable but cost more. The straight way along x = 5.5 runs right through
    // them, so only the cost can push the path aside.
    g.AddCostAround({5.0f, 0.0f, 5.0f}, 1.6f, 20.0f);  // a prop in the middle of the floor
    const auto path = g.FindPath({5.5f, 0.0f, 0.5f}, {5.5f, 0.0f, 9.5f});
    ASSERT_FALSE(path.empty());
    for (const engine::Vector3& p : path) EXPECT_EQ(g.ExtraCost(g.CellAt(p)), 0.0f) << p.x << ", " << p.z;
}

TEST(NavGridTest, TheSameGridGivesTheSamePath) {
    const NavGrid g = WallAcross();
    // Many routes can be equally short, so ties have to be broken the same way each time.
    EXPECT_EQ(g.FindPath({0.5f, 0.0f, 0.5f}, {9.5f, 0.0f, 9.5f}), g.FindPath({0.5f, 0.0f, 0.5f}, {9.5f, 0.0f, 9.5f}));
}

}  // namespace
