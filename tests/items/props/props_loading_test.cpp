/*
 * Instantiates prop templates from the test assets and checks both outcomes. Good templates must
 * come out with their fields, curves and object references filled in, run without logged errors
 * and, for the sensor and doors, work together over simulated time. Faulty templates must give a
 * null root and an error text that names the file, object, field and reason. The tests rely on
 * SetUp registering the components before a template is instantiated.
 */
#include "game_registration.h"
#include "items/props/circle_conveyor.h"
#include "items/props/conveyor_belt.h"
#include "items/props/front_doors.h"
#include "items/props/level_zones.h"
#include "items/props/morph_decoration.h"
#include "items/props/revolving_door.h"
#include "platform/core/asset_builder.h"
#include "props_fixture.h"

namespace {

class PropsLoadingTest : public props_test::PropsFixture {
protected:
    void SetUp() override {
        PropsFixture::SetUp();
        RegisterAllComponents();
    }
    // Walks a slash-separated path below root, so "FrontDoors/Right" is a grandchild. A missing
    // path gives null, and callers that dereference the result at once rely on the template having
    // it.
    engine::GameObject* Child(engine::GameObject* root, const char* path) {
        engine::Transform* t = root->transform().Find(path);
        return t ? &t->gameObject() : nullptr;
    }
};

TEST_F(PropsLoadingTest, LevelPropsLoadWithTheirFieldsAndReferences) {
    std::string error;
    engine::GameObject* root = engine::AssetBuilder::InstantiateTemplate(*world, "Prefabs/LevelProps", nullptr, error);
    ASSERT_NE(root, nullptr) << error;

    auto* doors = Child(root, "FrontDoors")->GetComponent<FrontDoors>();
    ASSERT_EQ(doors->m_doors.size(), 2u);
    // Compared by address: the reference must point at the object in this instance's own tree.
    EXPECT_EQ(doors->m_doors[1].get(), Child(root, "FrontDoors/Right"));
    EXPECT_FLOAT_EQ(doors->m_openingCurve.Evaluate(0.5f), 0.5f);

    auto* revolving = Child(root, "RevolvingDoor")->GetComponent<RevolvingDoor>();
    EXPECT_FLOAT_EQ(revolving->m_maxRotationSpeed, -80.0f);
    EXPECT_FLOAT_EQ(revolving->m_deceleration, 25.0f);

    auto* belt = Child(root, "Travelator")->GetComponent<ConveyorBelt>();
    EXPECT_EQ(belt->m_objectType, ConveyorBelt::ObjectType::TRAVELATOR);

    auto* table = Child(root, "Turntable")->GetComponent<CircleConveyor>();
    EXPECT_EQ(table->m_stickySurface.get(), Child(root, "Turntable/Top"));

    const PawnWindSource* fan = Child(root, "Fan")->GetComponent<PawnWindSource>();
    ASSERT_NE(fan, nullptr);
    EXPECT_EQ(fan->WindSpeed(), engine::Vector3(0, 0, 3));
    const PawnJumpZoneSource* ramp = Child(root, "Ramp")->GetComponent<PawnJumpZoneSource>();
    ASSERT_NE(ramp, nullptr);
    EXPECT_FLOAT_EQ(ramp->VerticalForce(), 15.0f);
    EXPECT_FLOAT_EQ(ramp->DurationOfHorizontalMotion(), 0.4f);

    // The decorations start hidden.
    EXPECT_FALSE(Child(root, "Truck/Balloon")->activeSelf());
    // Ten steps let the loaded components run for 0.2 s, so errors logged at run time are caught
    // as well as those from loading.
    StepPhysics(10);
    EXPECT_TRUE(engine::Log::Errors().empty());
}

// The levels' shop fronts: a sensor before the doors, wired in the level data, opens
// them for the first shopper and then switches itself off, so later shoppers do not
// start the opening again from closed.
TEST_F(PropsLoadingTest, ASensorWiredToTheDoorsOpensThemOnceForTheFirstShopper) {
    std::string error;
    engine::GameObject* root =
        engine::AssetBuilder::InstantiateTemplate(*world, "Prefabs/DoorsWithSensor", nullptr, error);
    ASSERT_NE(root, nullptr) << error;
    auto* doors = Child(root, "Doors")->GetComponent<FrontDoors>();
    engine::GameObject* left = Child(root, "Doors/Left");
    engine::GameObject* sensor = Child(root, "Sensor");
    // Progress reads 1 both at rest and after a finished opening, so the left leaf's x tells the
    // two apart: -1 closed, -3 open.
    StepPhysics(5);
    EXPECT_FLOAT_EQ(doors->openingProgress(), 1.0f);  // at rest, closed
    EXPECT_FLOAT_EQ(left->transform().localPosition().x, -1.0f);

    engine::GameObject* shopper = Ball("Shopper", {0, 1.5f, -12});
    shopper->GetComponent<engine::Rigidbody>()->SetIsKinematic(true);
    shopper->transform().SetPosition({0, 1.5f, -5});
    StepPhysics(2);
    // Below 1 means an opening has started and is still running.
    EXPECT_LT(doors->openingProgress(), 1.0f);
    EXPECT_FALSE(sensor->activeSelf());
    // Another 0.8 s is enough for the opening to end, with the leaf 2 units further out.
    StepPhysics(40);
    EXPECT_FLOAT_EQ(doors->openingProgress(), 1.0f);
    EXPECT_NEAR(left->transform().localPosition().x, -3.0f, 1e-4f);
    EXPECT_TRUE(engine::Log::Errors().empty());
}

TEST_F(PropsLoadingTest, AnUnknownBeltKindFailsNamingFileObjectAndField) {
    std::string error;
    EXPECT_EQ(engine::AssetBuilder::InstantiateTemplate(*world, "Prefabs/BadConveyorType", nullptr, error), nullptr);
    for (const char* part : {"Prefabs/BadConveyorType.json", "Belt", "m_objectType", "ESCALATOR"}) {
        EXPECT_NE(error.find(part), std::string::npos) << part << " missing in: " << error;
    }
}

// One faulty template: name becomes the test's suffix, path is what gets loaded, and each fragment
// must occur somewhere in the error text.
struct BadProp {
    const char* name;
    const char* path;
    std::vector<const char*> fragments;  // file, object, field and why
};

class BadPropTest : public PropsLoadingTest, public ::testing::WithParamInterface<BadProp> {};

TEST_P(BadPropTest, FailsToLoadNamingFileObjectAndField) {
    const BadProp& c = GetParam();
    // Taken before loading, so the last check can tell whether objects made ahead of the failure
    // were removed again.
    const size_t before = world->objectCount();
    std::string error;
    EXPECT_EQ(engine::AssetBuilder::InstantiateTemplate(*world, c.path, nullptr, error), nullptr);
    for (const char* part : c.fragments)
        EXPECT_NE(error.find(part), std::string::npos) << part << " missing in: " << error;
    EXPECT_EQ(world->objectCount(), before);  // nothing half-built stays
}

// A key left out is reported as "missing", one set to null as "null" and a curve with no keys as
// "empty", so the cases pin the reason too. The lambda hands the names to googletest, which needs
// them unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadPropTest,
    ::testing::Values(BadProp{"CurveWithoutKeys",
                              "Prefabs/DoorsWithoutCurveKeys",
                              {"Prefabs/DoorsWithoutCurveKeys.json", "Entrance/FrontDoors", "m_openingCurve", "empty"}},
                      BadProp{"MissingCurve",
                              "Prefabs/DoorsWithoutCurve",
                              {"Prefabs/DoorsWithoutCurve.json", "Entrance/FrontDoors", "m_openingCurve", "missing"}},
                      BadProp{"NullBrokenModel",
                              "Prefabs/PinataWithoutBrokenModel",
                              {"Prefabs/PinataWithoutBrokenModel.json", "Party/Pinata", "m_brokenPinata", "null"}},
                      BadProp{"MissingIntactModel",
                              "Prefabs/BreakableWithoutIntact",
                              {"Prefabs/BreakableWithoutIntact.json", "Aisle/Vase", "m_intactObject", "missing"}}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

}  // namespace
