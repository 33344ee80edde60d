/*
 * Tests the components that swing an object along an axis and turn it about one, and the
 * registration through which their fields are read from JSON. The motion tests set the public
 * fields before the first step, advance the world in fixed slices and compare the transform with a
 * closed formula, so drift shows up as a growing gap. Long runs check that the stored angles stay
 * bounded. The last group looks types up in the component registry and runs their field readers on
 * live components.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/core/asset_node.h"
#include "platform/core/component_registry.h"
#include "platform/core/load_context.h"
#include "platform/core/mathf.h"
#include "support/world_fixture.h"
#include "util/math/oscillate.h"
#include "util/math/rotate.h"
#include "util/math/util_math_registration.h"

namespace {

using engine::Quaternion;
using engine::Vector3;
using ZBGameplay::Axis;
using ZBGameplay::Oscillate;
using ZBGameplay::Rotate;
// A power of two is exact in binary, so 64 steps add up to one second without rounding error.
constexpr float kDt = 1.0f / 64.0f;
constexpr float kTwoPi = 2.0f * engine::Mathf::PI;

class OscillateTest : public testing_support::WorldFixture {};

TEST_F(OscillateTest, SwingsAlongTheChosenAxisFromWhereItStarted) {
    struct Case {
        Axis axis;
        float magnitude, frequency, phase;
    };
    const Case cases[] = {{Axis::X, 40, 0.25f, 0}, {Axis::Y, 2, 1.0f, 90}, {Axis::Z, 0.5f, 3.0f, -30}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.axis));
        auto* go = Make("Prop");
        go->transform().SetPosition({1, 2, 3});
        auto* osc = go->AddComponent<Oscillate>();
        osc->m_oscillationAxis = c.axis;
        osc->m_magnitude = c.magnitude;
        osc->m_frequency = c.frequency;
        osc->m_phase = c.phase;
        // Placed again before the first tick: that is where it swings about.
        go->transform().SetPosition({4, 5, 6});
        const Vector3 start{4, 5, 6};
        for (int frame = 1; frame <= 200; ++frame) {
            Step(1, kDt);
            // The first tick already moves by one dt, so frame 1 stands for time dt, not 0. In the
            // Y case, phase 90 starts the sine at its peak; after 16 frames, a quarter second at
            // one cycle per second, the angle is 180 degrees and the object is back at y = 5.
            float angle = c.phase * engine::Mathf::Deg2Rad + c.frequency * kTwoPi * kDt * static_cast<float>(frame);
            Vector3 expected = start;
            expected[static_cast<int>(c.axis)] += std::sin(angle) * c.magnitude;
            Vector3 p = go->transform().position();
            ASSERT_NEAR(expected.x, p.x, 1e-3f) << frame;
            ASSERT_NEAR(expected.y, p.y, 1e-3f) << frame;
            ASSERT_NEAR(expected.z, p.z, 1e-3f) << frame;
        }
        EXPECT_EQ(start, osc->StartPosition());
        world->Destroy(go);
        // Destruction takes effect at the end of a frame, so a step of zero length removes the
        // object without advancing time before the next case.
        Step(1, 0.0f);
    }
}

TEST_F(OscillateTest, DefaultsReturnToTheStartEveryFourSeconds) {
    auto* go = Make("Prop");
    auto* osc = go->AddComponent<Oscillate>();
    EXPECT_EQ(Axis::X, osc->m_oscillationAxis);
    EXPECT_FLOAT_EQ(40.0f, osc->m_magnitude);
    EXPECT_FLOAT_EQ(0.25f, osc->m_frequency);
    Step(64, kDt);  // one second: a quarter cycle, the far end
    EXPECT_NEAR(40.0f, go->transform().position().x, 1e-3f);
    Step(64 * 3, kDt);
    // The tolerance is wider than at the far end because the sine is steepest at its zero
    // crossing, where magnitude 40 multiplies an error in the angle.
    EXPECT_NEAR(0.0f, go->transform().position().x, 1e-2f);
}

TEST_F(OscillateTest, KeepsItsPhaseOverLongRuns) {
    auto* go = Make("Prop");
    auto* osc = go->AddComponent<Oscillate>();
    osc->m_frequency = 0.5f;
    osc->m_magnitude = 1.0f;
    // An hour of frames: sin keeps its precision and the swing its shape.
    Step(64 * 3600, kDt);
    EXPECT_NEAR(0.0f, go->transform().position().x, 2e-2f);
    // The stored angle has to be wrapped. Left to grow it would pass 11000 radians, where
    // neighbouring floats lie about 0.001 apart and each small step would be rounded.
    EXPECT_LT(std::fabs(osc->Angle()), kTwoPi);
    Step(32, kDt);  // a quarter of a two-second cycle
    EXPECT_NEAR(1.0f, go->transform().position().x, 2e-2f);
}

class RotateTest : public testing_support::WorldFixture {};

TEST_F(RotateTest, TurnsTheChosenEulerAngleAtItsSpeed) {
    struct Case {
        Axis axis;
        float speed;
        Vector3 startEuler;
    };
    // The last two rows start with other angles set, so the turn must change its own Euler angle
    // and leave the rest of the starting pose alone.
    const Case cases[] = {{Axis::Y, 90, {0, 0, 0}}, {Axis::X, -45, {0, 30, 0}}, {Axis::Z, 200, {10, 20, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.axis));
        auto* go = Make("Spinner");
        go->transform().SetEulerAngles(c.startEuler);
        auto* rot = go->AddComponent<Rotate>();
        rot->m_rotationAxis = c.axis;
        rot->m_speed = c.speed;
        for (int frame = 1; frame <= 100; ++frame) {
            Step(1, kDt);
            Vector3 euler = c.startEuler;
            euler[static_cast<int>(c.axis)] += c.speed * kDt * static_cast<float>(frame);
            // Different Euler triples can describe one rotation, so the check measures the angle
            // between rotations instead of comparing components.
            ASSERT_LT(Quaternion::Angle(Quaternion::Euler(euler), go->transform().rotation()), 0.05f) << frame;
        }
        world->Destroy(go);
        Step(1, 0.0f);
    }
}

TEST_F(RotateTest, DefaultSpeedIsAQuarterTurnPerSecond) {
    auto* go = Make("Spinner");
    auto* rot = go->AddComponent<Rotate>();
    rot->m_rotationAxis = Axis::Y;
    EXPECT_FLOAT_EQ(90.0f, rot->m_speed);
    Step(64, kDt);
    EXPECT_LT(Quaternion::Angle(Quaternion::Euler(0, 90, 0), go->transform().rotation()), 0.05f);
    Step(64 * 4000, kDt);  // over an hour more: 4000 whole turns
    EXPECT_LT(Quaternion::Angle(Quaternion::Euler(0, 90, 0), go->transform().rotation()), 0.05f);
    // The running angle has to be wrapped to within a turn, or a long run would lose precision in
    // the small step added per frame.
    EXPECT_LT(std::fabs(rot->EulerAngles().y), 360.0f);
}

TEST_F(RotateTest, FollowsTheScaledFrameTime) {
    auto* go = Make("Spinner");
    auto* rot = go->AddComponent<Rotate>();
    rot->m_rotationAxis = Axis::Y;
    world->time().timeScale = 0.5f;
    Step(64, kDt);
    // At half time scale, one second of steps counts as half a second: 90 * 0.5 = 45 degrees. At
    // scale 0 the same number of steps must leave it there.
    EXPECT_LT(Quaternion::Angle(Quaternion::Euler(0, 45, 0), go->transform().rotation()), 0.05f);
    world->time().timeScale = 0.0f;
    Step(64, kDt);
    EXPECT_LT(Quaternion::Angle(Quaternion::Euler(0, 45, 0), go->transform().rotation()), 0.05f);
}

// The editor fields come in through the registered field tables.
class UtilMathRegistrationTest : public testing_support::WorldFixture {
protected:
    // The base set-up runs first. Registration is repeated for each test of this fixture although
    // the registry is shared, so it has to tolerate being called again.
    void SetUp() override {
        WorldFixture::SetUp();
        RegisterUtilMathComponents();
    }
    // Parses the JSON and runs the field reader registered under the given type name on the
    // component. That name must match the component's real class, since the reader receives only a
    // base reference; the "type" key in the JSON is not used for the lookup here. The result tells
    // whether reading succeeded, and the context's message is copied out only on request.
    bool Read(engine::Component& c, const char* type, const std::string& json, std::string* error = nullptr) {
        std::string parseError;
        engine::AssetNode node = engine::AssetNode::Parse(json, &parseError);
        EXPECT_TRUE(parseError.empty()) << parseError;
        engine::LoadContext ctx("test");
        const engine::ComponentType* t = engine::ComponentRegistry::Get().Find(type);
        EXPECT_NE(nullptr, t) << type;
        // ASSERT macros return void and cannot be used in a function returning bool, so a missing
        // type is reported by EXPECT and then left by hand before the pointer is used.
        if (!t) return false;
        bool ok = t->readFields(c, node, ctx);
        if (error) *error = ctx.error();
        return ok;
    }
};

TEST_F(UtilMathRegistrationTest, RegistersEveryComponentByName) {
    for (const char* name : {"Oscillate", "Rotate", "SpeedRecorder", "MovementRecorder"}) {
        EXPECT_NE(nullptr, engine::ComponentRegistry::Get().Find(name)) << name;
    }
    RegisterUtilMathComponents();  // twice is harmless
}

TEST_F(UtilMathRegistrationTest, OscillateAndRotateReadTheirFields) {
    auto* go = Make();
    auto* osc = go->AddComponent<Oscillate>();
    ASSERT_TRUE(Read(
        *osc, "Oscillate",
        R"({"type": "Oscillate", "m_oscillationAxis": "Z", "m_magnitude": 2.5, "m_frequency": 1, "m_phase": 45})"));
    EXPECT_EQ(Axis::Z, osc->m_oscillationAxis);
    EXPECT_FLOAT_EQ(2.5f, osc->m_magnitude);
    EXPECT_FLOAT_EQ(1.0f, osc->m_frequency);
    EXPECT_FLOAT_EQ(45.0f, osc->m_phase);
    auto* rot = go->AddComponent<Rotate>();
    // An axis can be given by name, as above, or by number, where 1 is Y.
    ASSERT_TRUE(Read(*rot, "Rotate", R"({"type": "Rotate", "m_rotationAxis": 1, "m_speed": -30})"));
    EXPECT_EQ(Axis::Y, rot->m_rotationAxis);
    EXPECT_FLOAT_EQ(-30.0f, rot->m_speed);
    std::string error;
    // An unknown axis name must fail the read, and the message has to name the field at fault.
    EXPECT_FALSE(Read(*rot, "Rotate", R"({"type": "Rotate", "m_rotationAxis": "W"})", &error));
    EXPECT_NE(std::string::npos, error.find("m_rotationAxis")) << error;
    EXPECT_FALSE(Read(*rot, "Rotate", R"({"type": "Rotate", "m_eulerAngles": [0, 0, 0]})"));  // run-time only
}

}  // namespace
