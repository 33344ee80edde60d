/*
 * Checks a camera's mappings between world, viewport and screen against worked-out geometry,
 * against their own inverses and against the view and projection matrices. The fixture's camera is
 * both moved and rotated, so a forgotten translation or mixed-up axis shows in the results.
 * Further tests cover the limits on the field of view and the choice made by Camera::main. Screen
 * size is static state outside the world, so the fixture sets it before and after each test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/core/mathf.h"
#include "platform/core/transform.h"
#include "platform/render/camera.h"
#include "platform/window/screen.h"
#include "support/world_fixture.h"

using engine::Camera;
using engine::Vector3;

namespace {

class CameraTest : public testing_support::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        engine::Screen::SetSize(540, 960);
        camera = Make("Camera")->AddComponent<Camera>();
        camera->transform().SetPosition({1.0f, 2.0f, 3.0f});
        camera->transform().SetEulerAngles({20.0f, 35.0f, 0.0f});
    }
    void TearDown() override {
        engine::Screen::SetSize(540, 960);
        WorldFixture::TearDown();
    }
    Camera* camera = nullptr;
};

// The tolerance applies to each axis by itself. For viewport points x and y are fractions of the
// view, while z is a distance in world units.
void ExpectNear(Vector3 a, Vector3 b, float tolerance = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

}  // namespace

TEST_F(CameraTest, PointsAheadMapToTheViewportCentreAndTheEdgesOfTheView) {
    const engine::Transform& t = camera->transform();
    const float d = 10.0f;
    ExpectNear(camera->WorldToViewportPoint(t.position() + t.forward() * d), {0.5f, 0.5f, d});
    // 30 degrees is half the vertical field of view of an untouched camera. At distance 10 the
    // view reaches 5.77 up, and 5.77 * 0.5625 = 3.25 sideways.
    const float halfHeight = d * std::tan(30.0f * engine::Mathf::Deg2Rad);
    ExpectNear(camera->WorldToViewportPoint(t.position() + t.forward() * d + t.up() * halfHeight), {0.5f, 1.0f, d});
    const float halfWidth = halfHeight * 540.0f / 960.0f;
    ExpectNear(camera->WorldToViewportPoint(t.position() + t.forward() * d - t.right() * halfWidth), {0.0f, 0.5f, d});
}

TEST_F(CameraTest, ViewportAndScreenMappingsRoundTrip) {
    // An off-centre, partial rect brings both its offset and its size into the round trip; a full
    // one would hide a mistake in either.
    camera->SetRect({0.1f, 0.2f, 0.5f, 0.6f});
    for (const Vector3 p : {Vector3{0.0f, 0.0f, 10.0f}, Vector3{-3.0f, 1.0f, 7.0f}, Vector3{4.0f, -2.0f, 20.0f}}) {
        ExpectNear(camera->ViewportToWorldPoint(camera->WorldToViewportPoint(p)), p);
        ExpectNear(camera->ScreenToWorldPoint(camera->WorldToScreenPoint(p)), p);
    }
}

TEST_F(CameraTest, TheRectDecidesAspectAndPixels) {
    camera->SetRect({0.0f, 0.25f, 1.0f, 0.5f});
    EXPECT_FLOAT_EQ(camera->aspect(), 540.0f / 480.0f);
    EXPECT_EQ(camera->pixelWidth(), 540);
    EXPECT_EQ(camera->pixelHeight(), 480);
    // The viewport centre is the rect's centre on the screen.
    const Vector3 ahead = camera->transform().position() + camera->transform().forward() * 5.0f;
    const Vector3 s = camera->WorldToScreenPoint(ahead);
    // The rect spans y from 240 to 720 on the 960 high screen, so its middle is 480.
    EXPECT_NEAR(s.x, 270.0f, 1e-2f);
    EXPECT_NEAR(s.y, 480.0f, 1e-2f);
}

TEST_F(CameraTest, TheMatricesProjectLikeTheViewportMapping) {
    float view[16], proj[16];
    camera->ViewMatrix(view);
    camera->ProjectionMatrix(proj);
    auto mul = [](const float m[16], const float v[4], float out[4]) {
        // Matrices are stored column by column: row r of column c is at 4 * c + r.
        for (int r = 0; r < 4; ++r) out[r] = m[r] * v[0] + m[4 + r] * v[1] + m[8 + r] * v[2] + m[12 + r] * v[3];
    };
    for (const Vector3 p : {Vector3{0.0f, 0.0f, 10.0f}, Vector3{-3.0f, 1.0f, 7.0f}}) {
        const float worldPoint[4] = {p.x, p.y, p.z, 1.0f};
        float eye[4], clip[4];
        mul(view, worldPoint, eye);
        mul(proj, eye, clip);
        const Vector3 v = camera->WorldToViewportPoint(p);
        // Dividing by w gives -1 to 1 across the view; adding 1 and halving turns that into the
        // viewport's 0 to 1.
        EXPECT_NEAR((clip[0] / clip[3] + 1.0f) * 0.5f, v.x, 1e-4f);
        EXPECT_NEAR((clip[1] / clip[3] + 1.0f) * 0.5f, v.y, 1e-4f);
        EXPECT_NEAR(-eye[2], v.z, 1e-4f) << "eye space looks down -Z";
    }
}

TEST_F(CameraTest, ARayThroughTheCentrePixelRunsAlongForward) {
    const Vector3 dir = camera->ScreenPointToRayDirection({270.0f, 480.0f});
    ExpectNear(dir, camera->transform().forward(), 1e-4f);
}

TEST_F(CameraTest, UnusableFieldsOfViewAreLimitedOnlyWhenDrawing) {
    const struct {
        float written, used;
    } cases[] = {{60.0f, 60.0f},
                 {0.0f, 1.0f},
                 {-5.0f, 1.0f},
                 {200.0f, 179.0f},
                 {std::numeric_limits<float>::quiet_NaN(), 60.0f}};
    for (const auto& c : cases) {
        camera->SetFieldOfView(c.written);
        EXPECT_FLOAT_EQ(camera->EffectiveFieldOfView(), c.used) << c.written;
        // NaN never equals itself, so the kept value cannot be compared in that case.
        if (!std::isnan(c.written)) {
            EXPECT_FLOAT_EQ(camera->fieldOfView(), c.written) << "kept as written";
        }
    }
}

TEST_F(CameraTest, MainPrefersTheTaggedActiveCamera) {
    // With no tagged camera around, an untagged one is accepted.
    EXPECT_EQ(Camera::main(), camera);
    auto* tagged = Make("Tagged")->AddComponent<Camera>();
    tagged->gameObject().SetTag(Camera::kMainCameraTag);
    EXPECT_EQ(Camera::main(), tagged);
    // Deactivating the object rules out the tagged camera, and disabling the component below rules
    // out the other. Callers must then expect a null result.
    tagged->gameObject().SetActive(false);
    EXPECT_EQ(Camera::main(), camera);
    camera->SetEnabled(false);
    EXPECT_EQ(Camera::main(), nullptr);
}
