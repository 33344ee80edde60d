/*
 * Checks the ConfigParams asset in the source tree against the code that reads it: it loads
 * without errors, lists its fields in the declared order and holds values in plausible ranges.
 * Those tests share a fixture that points the resource root at the source assets and drops the
 * cached instance before and after, because root and cache are static state that outlives a test.
 * The last test needs no files and reads ProjectConfigSettings from JSON text through the field
 * codec.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flow/config/config_params.h"
#include "flow/config/project_config_settings.h"
#include "platform/core/asset_node.h"
#include "platform/core/log.h"
#include "platform/core/resources.h"

namespace {

class ShippedConfigTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedRoot = engine::Resources::Root();
        engine::Resources::SetRoot(AISLEMOB_SOURCE_ASSET_DIR);
        engine::Log::ClearErrors();
        // Without this, Instance() could hand back a config that an earlier test loaded from
        // another root.
        ConfigParams::ResetInstance();
    }
    void TearDown() override {
        // Dropped again so that later tests do not get the instance loaded from this root.
        ConfigParams::ResetInstance();
        engine::Resources::SetRoot(savedRoot);
    }
    std::string savedRoot;
};

TEST_F(ShippedConfigTest, LoadsCleanly) {
    const ConfigParams* config = ConfigParams::Instance();
    // A failed load gives null, and LoadError() then holds the reason.
    ASSERT_NE(config, nullptr) << ConfigParams::LoadError();
    EXPECT_TRUE(engine::Log::Errors().empty());
}

TEST_F(ShippedConfigTest, SetsEveryFieldInDeclaredOrder) {
    engine::AssetNode asset = engine::Resources::Load("ConfigParams");
    ASSERT_TRUE(asset.IsObject());
    engine::FieldTable<ConfigParams> table;
    ConfigParams::DescribeFields(table);
    std::vector<std::string> declared;
    for (const auto& e : table.entries()) declared.push_back(e.name);
    // The count is pinned, so adding or removing a field means changing this number along with the
    // asset.
    ASSERT_EQ(declared.size(), 29u);
    // Compared as ordered lists: a missing key, an extra key and two swapped keys all fail.
    EXPECT_EQ(asset.Keys(), declared);
}

// Values whose units are easy to get wrong in the asset.
TEST_F(ShippedConfigTest, ValuesAreInTheirUnits) {
    const ConfigParams* config = ConfigParams::Instance();
    ASSERT_NE(config, nullptr);
    EXPECT_TRUE(config->m_loopGame);
    EXPECT_GT(config->m_sessionLength, 0.0f);
    // A flight time written in seconds, such as 0.5, falls below this bound.
    EXPECT_GE(config->deliveryFlightDuration, 50.0f) << "milliseconds, not seconds";
    EXPECT_LE(config->m_spawnOrientationRange.x, config->m_spawnOrientationRange.y);
    // A field left out of the asset reads as 0, so the checks against 0 also catch a missing
    // value.
    EXPECT_GT(config->m_maxFOV, 0.0f);
    EXPECT_LT(config->m_maxFOV, 180.0f);
    EXPECT_GT(config->initialCrowdSize, 0);
}

// The leader is kept within 4 units of its nearest crowd pawn, and the crowd feels no pull
// towards the leader inside 3 units, so pawns gathered round a leader that stopped at the
// truck zone's mouth sit 3 to 4 units from where it entered: they must still throw.
TEST_F(ShippedConfigTest, PawnsHeldRoundTheLeaderAtTheTruckAreCloseEnoughToThrow) {
    constexpr float kLeaderLeash = 4.0f;
    const ConfigParams* config = ConfigParams::Instance();
    ASSERT_NE(config, nullptr);
    // Strictly greater: a throw distance of exactly 4 would leave nothing to spare for a pawn at
    // the end of the leash.
    EXPECT_GT(config->minDistOfPawnBeforeThrow, kLeaderLeash);
}

TEST(ProjectConfigSettingsTest, ReadsByFieldName) {
    std::string parseError;
    engine::AssetNode node = engine::AssetNode::Parse(
        R"({"configName": ["release", "staging"], "companyName": "Aisle Works", "bundleIDAndroid": "com.aisle.mob",
            "bundleIDIOS": "com.aisle.mob.ios", "projectDefinitions": "RELEASE;NO_ADS", "generateNewKeyStore": true})",
        &parseError);
    ASSERT_TRUE(node.exists()) << parseError;
    ProjectConfigSettings settings;
    // The context collects the error text of the read, so each read below gets its own.
    engine::LoadContext ctx("project.json");
    ASSERT_TRUE(engine::FieldCodec<ProjectConfigSettings>::Read(node, settings, ctx)) << ctx.error();
    EXPECT_EQ(settings.configName, (std::vector<std::string>{"release", "staging"}));
    EXPECT_EQ(settings.companyName, "Aisle Works");
    EXPECT_EQ(settings.bundleIDAndroid, "com.aisle.mob");
    EXPECT_EQ(settings.bundleIDIOS, "com.aisle.mob.ios");
    EXPECT_EQ(settings.projectDefinitions, "RELEASE;NO_ADS");
    EXPECT_TRUE(settings.generateNewKeyStore);

    // Valid JSON of the wrong type: a lone string is not taken as a list of one, and the error has
    // to name the field.
    engine::AssetNode wrong = engine::AssetNode::Parse(R"({"configName": "release"})", &parseError);
    ProjectConfigSettings other;
    engine::LoadContext ctx2("project.json");
    EXPECT_FALSE(engine::FieldCodec<ProjectConfigSettings>::Read(wrong, other, ctx2));
    EXPECT_NE(ctx2.error().find("field 'configName'"), std::string::npos) << ctx2.error();
}

}  // namespace
