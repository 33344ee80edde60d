// Scenes and templates built from JSON through the component registry.
#include <gtest/gtest.h>

#include "platform/core/asset_builder.h"
#include "platform/core/component_registry.h"
#include "platform/core/project_settings.h"
#include "platform/core/resources.h"
#include "platform/core/scene_manager.h"
#include "support/world_fixture.h"

using engine::GameObject;
using engine::Vector3;

#include "support/asset_root.h"
#include "support/test_mover.h"

namespace {

using testing_support::MoveMode;
using testing_support::TestMover;

// Set-up shared by the scene and template tests. Each test starts with TestMover known to the
// registry and its awake counter at zero, so exact counts can be compared.
class AssetLoadingTest : public testing_support::AssetRootFixture {
protected:
    AssetLoadingTest() : AssetRootFixture("core") {}
    void SetUp() override {
        AssetRootFixture::SetUp();
        testing_support::RegisterTestMover();
        // The counter is static and outlives a test. Without the reset, awakes from an earlier
        // test would be added to the totals of 4 and 0 checked below.
        TestMover::s_awakeCount = 0;
    }
    // Loads additively and finishes within the call, so a test can look at the objects at once. On
    // failure the scene is null and the reason is in error.
    engine::Scene* LoadNow(const char* name, std::string& error) {
        return world->scenes().LoadSceneNow(name, engine::LoadSceneMode::Additive, error);
    }
};

TEST_F(AssetLoadingTest, SceneBuildsObjectsFieldsAndReferences) {
    std::string error;
    engine::Scene* scene = LoadNow("Main", error);
    ASSERT_NE(scene, nullptr) << error;
    ASSERT_EQ(scene->rootCount(), 4);
    // Root objects are picked by index throughout: 0 is the manager, 1 the player, 2 the sleeper
    // and 3 the pawn. Reordering the roots in the scene data breaks these tests.
    GameObject* player = scene->GetRootGameObjects()[1];
    EXPECT_EQ(player->name(), "Player");
    EXPECT_EQ(player->layer(), 8);
    EXPECT_NEAR(player->transform().forward().x, 1.0f, 1e-5f);
    auto* mover = player->GetComponent<TestMover>();
    ASSERT_NE(mover, nullptr);
    EXPECT_EQ(mover->m_label, "leader");
    EXPECT_EQ(mover->m_mode, MoveMode::Fast);
    // This has to be an ASSERT, because the next check indexes element 1 and would read past the
    // end of a shorter vector.
    ASSERT_EQ(mover->m_points.size(), 2u);
    EXPECT_EQ(mover->m_points[1], Vector3(1, 0, 0));

    auto* manager = scene->GetRootGameObjects()[0]->GetComponent<TestMover>();
    EXPECT_EQ(manager->gameObject().tag(), "GameController");
    // speedAtAwake holds what the component saw inside Awake, so this fails if fields are written
    // after Awake has run.
    EXPECT_FLOAT_EQ(manager->speedAtAwake, 2.5f);
    // The manager is root 0 and its target sits under root 1. The reference can be ready in Awake
    // only if it is resolved after both objects exist and before either one wakes.
    EXPECT_TRUE(manager->targetAtAwake);
    EXPECT_EQ(manager->m_target.get(), &player->transform().Find("Hand")->gameObject());
}

TEST_F(AssetLoadingTest, InactiveObjectsStayAsleepAndTemplatesTakeOverrides) {
    std::string error;
    engine::Scene* scene = LoadNow("Main", error);
    ASSERT_NE(scene, nullptr) << error;
    GameObject* sleeper = scene->GetRootGameObjects()[2];
    EXPECT_FALSE(sleeper->activeSelf());
    // The object's active flag and the component's enabled flag are separate, and both are off
    // here. The component must still exist although it has not woken.
    EXPECT_FALSE(sleeper->GetComponent<TestMover>()->enabled());
    EXPECT_EQ(TestMover::s_awakeCount, 4);  // Manager, Player, Pawn, Pawn/Body; not the sleeper

    GameObject* pawn = scene->GetRootGameObjects()[3];
    EXPECT_EQ(pawn->transform().position(), Vector3(5, 0, 0));
    auto* root = pawn->GetComponent<TestMover>();
    auto* body = pawn->transform().Find("Body")->gameObject().GetComponent<TestMover>();
    EXPECT_FLOAT_EQ(body->m_speed, 9.0f);
    // The reference has to lead to the Body inside this very instance, which is why addresses are
    // compared and not names.
    EXPECT_EQ(root->m_target.get(), &body->gameObject());
}

TEST_F(AssetLoadingTest, InstantiatePlacesBeforeAwake) {
    std::string error;
    // This overload takes a position and rotation. positionAtAwake is captured in Awake, so
    // placing the object only afterwards would leave some other position there.
    GameObject* pawn = engine::AssetBuilder::InstantiateTemplate(*world, "Prefabs/Pawn", Vector3(3, 0, 4),
                                                                 engine::Quaternion::identity(), nullptr, error);
    ASSERT_NE(pawn, nullptr) << error;
    EXPECT_EQ(pawn->GetComponent<TestMover>()->positionAtAwake, Vector3(3, 0, 4));
    // The short form takes neither a world nor an error string, so null is the only sign of
    // failure. The last check makes sure that a second call builds a new object.
    GameObject* second = engine::Instantiate("Prefabs/Pawn");
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, pawn);
}

// One failing template: the path to instantiate and the pieces of text its error has to contain.
struct BadAsset {
    const char* templatePath;
    std::vector<const char*> fragments;  // all must appear in the message
};

// Inherits the fixture so that every parameter gets a registered TestMover and a zeroed counter,
// which the final check of the test relies on.
class AssetErrorTest : public AssetLoadingTest, public ::testing::WithParamInterface<BadAsset> {};

TEST_P(AssetErrorTest, FailsCleanlyNamingFileObjectAndField) {
    const BadAsset& c = GetParam();
    // Taken before the attempt, so the comparison at the end shows whether objects from a failed
    // build were left in the world.
    size_t objectsBefore = world->objectCount();
    std::string error;
    GameObject* go = engine::AssetBuilder::InstantiateTemplate(*world, c.templatePath, nullptr, error);
    EXPECT_EQ(go, nullptr);
    for (const char* f : c.fragments)
        EXPECT_NE(error.find(f), std::string::npos) << "missing '" << f << "' in: " << error;
    EXPECT_EQ(world->objectCount(), objectsBefore);  // nothing half-built stays
    EXPECT_EQ(TestMover::s_awakeCount, 0);           // and none of its code ran
}

// The three cases fail at different stages: text that does not parse, a template that is not
// found, and nesting that goes past the limit.
INSTANTIATE_TEST_SUITE_P(Cases, AssetErrorTest,
                         ::testing::Values(BadAsset{"Prefabs/Malformed", {"Prefabs/Malformed.json", "line 2"}},
                                           BadAsset{"Prefabs/Nope", {"missing template", "Prefabs/Nope"}},
                                           BadAsset{"Prefabs/SelfLoop", {"nest deeper"}}));

// A scene that fails on one field must fail as a whole. The message has to lead from the file
// through object and component to the field, and give both the expected and the actual type.
TEST_F(AssetLoadingTest, WrongFieldTypeInSceneNamesEverythingAndBuildsNothing) {
    std::string error;
    size_t objectsBefore = world->objectCount();
    EXPECT_EQ(LoadNow("Broken", error), nullptr);
    EXPECT_NE(error.find("Scenes/Broken.json"), std::string::npos) << error;
    EXPECT_NE(error.find("object 'Bad'"), std::string::npos) << error;
    EXPECT_NE(error.find("component 'TestMover'"), std::string::npos) << error;
    EXPECT_NE(error.find("field 'm_speed'"), std::string::npos) << error;
    EXPECT_NE(error.find("expected a number, got a string"), std::string::npos) << error;
    EXPECT_EQ(world->objectCount(), objectsBefore);
    EXPECT_EQ(TestMover::s_awakeCount, 0);
}

TEST_F(AssetLoadingTest, UnknownComponentAndUnknownFieldAreErrors) {
    const std::string dir = std::string(AISLEMOB_TEST_DATA_DIR) + "/core/";
    // Each text is a complete template with one mistake in it. For example, the point [1, 2] is
    // too short for a Vector3, and the error must name 'm_points[0]', so list elements are
    // reported by index.
    struct Case {
        const char* text;
        const char* fragment;
    } cases[] = {
        {R"({"name": "X", "components": [{"type": "NoSuchThing"}]})", "unknown component type 'NoSuchThing'"},
        {R"({"name": "X", "components": [{"type": "TestMover", "m_sped": 1}]})", "field 'm_sped': unknown field"},
        {R"({"name": "X", "components": [{"type": "TestMover", "m_target": {"ref": "Nowhere"}}]})",
         "no object at 'Nowhere'"},
        {R"({"name": "X", "components": [{"type": "TestMover", "m_mode": "Warp"}]})", "unknown value \"Warp\""},
        {R"({"name": "X", "components": [{"type": "TestMover", "m_points": [[1, 2]]}]})", "field 'm_points[0]'"},
        {R"({"name": "X", "layer": "NoLayer"})", "unknown layer"},
        {R"({"name": "X", "colour": 1})", "unknown object key"},
    };
    for (const auto& c : cases) {
        // All cases are written to the same path. Without clearing the cache, a later case could
        // be answered with the text of an earlier one.
        engine::Resources::ClearCache();
        {
            FILE* f = std::fopen((dir + "Prefabs/Generated.json").c_str(), "w");
            ASSERT_NE(f, nullptr);
            std::fputs(c.text, f);
            // Closing flushes the buffered text to disk, so it has to happen before the template
            // is loaded.
            std::fclose(f);
        }
        std::string error;
        EXPECT_EQ(engine::AssetBuilder::InstantiateTemplate(*world, "Prefabs/Generated", nullptr, error), nullptr);
        EXPECT_NE(error.find(c.fragment), std::string::npos) << c.text << " gave: " << error;
    }
    std::remove((dir + "Prefabs/Generated.json").c_str());
}

TEST_F(AssetLoadingTest, ResourcePathsCannotLeaveTheRoot) {
    std::string error;
    // The path climbs two levels above the asset root. It must be refused with an error and give a
    // node that does not exist.
    engine::AssetNode n = engine::Resources::Load("../../etc/passwd", &error);
    EXPECT_FALSE(n.exists());
    EXPECT_NE(error.find("leaves the asset root"), std::string::npos);
}

}  // namespace
