/*
 * Checks the table of layer pairs that do not collide: how it is filled from an asset root's
 * project settings, changed from code, and replaced when the root changes. The table is static and
 * shared by the process, so the fixture reloads it after switching to the test root and again
 * after leaving it.
 */
#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "platform/core/project_settings.h"
#include "platform/core/resources.h"
#include "platform/physics/physics_world.h"
#include "support/asset_root.h"
#include "support/invariants.h"

using namespace engine;

namespace {

class LayerMatrixTest : public testing_support::AssetRootFixture {
protected:
    LayerMatrixTest() : AssetRootFixture("physics") {}
    void SetUp() override {
        AssetRootFixture::SetUp();
        // Off before the reload, which logs an error for the unknown layer name in the test
        // settings. That is why the tests here begin by expecting logged errors.
        Log::SetEcho(false);
        LayerCollisionMatrix::Reload();
    }
    void TearDown() override {
        // Must come before the reload, which reads from whichever root is current.
        AssetRootFixture::TearDown();
        LayerCollisionMatrix::Reload();  // back to the shipped settings
        Log::SetEcho(true);
    }
};

TEST_F(LayerMatrixTest, PairsFromTheProjectSettingsIgnoreEachOtherBothWays) {
    testing_support::ExpectLoggedErrors();
    EXPECT_TRUE(LayerCollisionMatrix::GetIgnoreLayerCollision(8, 9));
    EXPECT_TRUE(LayerCollisionMatrix::GetIgnoreLayerCollision(9, 8));
    EXPECT_FALSE(LayerCollisionMatrix::GetIgnoreLayerCollision(8, 10));
    EXPECT_FALSE(LayerCollisionMatrix::GetIgnoreLayerCollision(8, 8));
    // A set bit means the layers collide: bit 9 is clear for the ignored pair, bit 10 is set.
    EXPECT_EQ(LayerCollisionMatrix::GetCollisionMask(8) & (1 << 9), 0);
    EXPECT_NE(LayerCollisionMatrix::GetCollisionMask(8) & (1 << 10), 0);
}

TEST_F(LayerMatrixTest, AnUnknownLayerNameIsReported) {
    testing_support::ExpectLoggedErrors();
    // The error comes from the reload in SetUp; nothing in this body logs one.
    ASSERT_EQ(Log::Errors().size(), 1u);
    EXPECT_NE(Log::Errors()[0].find("unknown layer 'Nowhere'"), std::string::npos) << Log::Errors()[0];
}

TEST_F(LayerMatrixTest, CodeCanChangeAPairAndBadLayersAreRefused) {
    testing_support::ExpectLoggedErrors();
    LayerCollisionMatrix::IgnoreLayerCollision(8, 9, false);
    EXPECT_FALSE(LayerCollisionMatrix::GetIgnoreLayerCollision(8, 9));
    LayerCollisionMatrix::IgnoreLayerCollision(3, 40);
    // One error from SetUp and one for layer 40. Counted before the query below, so it does not
    // matter whether that logs too.
    EXPECT_EQ(Log::Errors().size(), 2u);
    EXPECT_FALSE(LayerCollisionMatrix::GetIgnoreLayerCollision(3, 40));
}

// Settings are per asset root: a process that moves to another root (the game after a
// test fixture, or the reverse) must not keep the old root's pairs or layer names.
TEST_F(LayerMatrixTest, ANewAssetRootBringsItsOwnPairsAndLayerNames) {
    testing_support::ExpectLoggedErrors();
    ASSERT_TRUE(LayerCollisionMatrix::GetIgnoreLayerCollision(8, 9));
    ASSERT_EQ(ProjectSettings::NameToLayer("Coin"), 9);
    Resources::SetRoot(std::string(AISLEMOB_SOURCE_ASSET_DIR));  // no Reload: the root change alone must do
    const int coin = ProjectSettings::NameToLayer("Coin");
    const int characterReference = ProjectSettings::NameToLayer("CharacterReference");
    // A missing name gives -1, which would make the pair query below meaningless, so the test
    // stops here.
    ASSERT_GE(characterReference, 0) << "the shipped settings name the layer";
    EXPECT_TRUE(LayerCollisionMatrix::GetIgnoreLayerCollision(characterReference, coin));
    EXPECT_NE(coin, 9) << "the shipped settings number their layers differently";
    EXPECT_FALSE(LayerCollisionMatrix::GetIgnoreLayerCollision(ProjectSettings::NameToLayer("Pawn"), coin))
        << "the test root's Pawn-Coin pair is not the shipped one";
    // Going back must bring the first root's pairs and names again, without a reload.
    Resources::SetRoot(std::string(AISLEMOB_TEST_DATA_DIR) + "/physics");
    EXPECT_TRUE(LayerCollisionMatrix::GetIgnoreLayerCollision(8, 9));
    EXPECT_EQ(ProjectSettings::NameToLayer("CharacterReference"), -1);
}

}  // namespace
