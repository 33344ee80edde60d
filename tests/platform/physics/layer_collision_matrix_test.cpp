#include <gtest/gtest.h>

#include "platform/core/log.h"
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
        Log::SetEcho(false);
        LayerCollisionMatrix::Reload();
    }
    void TearDown() override {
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
    EXPECT_EQ(LayerCollisionMatrix::GetCollisionMask(8) & (1 << 9), 0);
    EXPECT_NE(LayerCollisionMatrix::GetCollisionMask(8) & (1 << 10), 0);
}

TEST_F(LayerMatrixTest, AnUnknownLayerNameIsReported) {
    testing_support::ExpectLoggedErrors();
    ASSERT_EQ(Log::Errors().size(), 1u);
    EXPECT_NE(Log::Errors()[0].find("unknown layer 'Nowhere'"), std::string::npos) << Log::Errors()[0];
}

TEST_F(LayerMatrixTest, CodeCanChangeAPairAndBadLayersAreRefused) {
    testing_support::ExpectLoggedErrors();
    LayerCollisionMatrix::IgnoreLayerCollision(8, 9, false);
    EXPECT_FALSE(LayerCollisionMatrix::GetIgnoreLayerCollision(8, 9));
    LayerCollisionMatrix::IgnoreLayerCollision(3, 40);
    EXPECT_EQ(Log::Errors().size(), 2u);
    EXPECT_FALSE(LayerCollisionMatrix::GetIgnoreLayerCollision(3, 40));
}

}  // namespace
