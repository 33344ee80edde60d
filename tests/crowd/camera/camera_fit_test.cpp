// Fitting points and boxes into the view, the tall-screen test and the fixed aspect.
#include <gtest/gtest.h>

#include <cmath>

#include "crowd/camera/camera_auto_fit.h"
#include "crowd/camera/camera_utils.h"
#include "platform/render/camera.h"
#include "platform/window/screen.h"
#include "support/world_fixture.h"

using engine::Vector3;
using ZBGameplay::CameraUtils;

namespace {

// Checks the distance CameraUtils backs a camera off to frame points or boxes, and the viewport
// CameraAutoFit cuts for a fixed aspect. Expected distances are half the padded extent over the
// tangent of half the view angle, taken for width and height, and the larger wins. Fixture tests
// share one camera on a half-aspect screen; the plain tests need no world and pass or set sizes
// themselves. Screen size is static state that outlives a test, so whoever changes it puts it
// back.
class CameraFitTest : public testing_support::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        savedWidth = engine::Screen::width();
        savedHeight = engine::Screen::height();
        engine::Screen::SetSize(540, 1080);  // aspect 0.5
        camera = Make("Camera")->AddComponent<engine::Camera>();
        // Half the vertical view is 30 degrees. The horizontal view is expected to be the vertical
        // one times the aspect, 60 * 0.5 = 30, so its half is 15.
        camera->SetFieldOfView(60.0f);
    }
    void TearDown() override {
        WorldFixture::TearDown();
        engine::Screen::SetSize(savedWidth, savedHeight);
    }
    engine::Camera* camera = nullptr;
    int savedWidth = 0, savedHeight = 0;
};

TEST_F(CameraFitTest, OnePointWithPaddingIsFramedByTheNarrowerHorizontalView) {
    engine::GameObject* point = Make("Point");
    // A point has no extent, so the padding of 1 is the whole half-size on both axes.
    CameraUtils::PositionCamera(camera, std::vector<engine::GameObject*>{point}, Vector3::zero(), 1.0f);
    // Horizontal: 1 / tan(15°) = 3.73; vertical alone would be 1 / tan(30°) = 1.73.
    EXPECT_NEAR(camera->transform().position().z, -1.0f / std::tan(15.0f * engine::Mathf::Deg2Rad), 1e-4f);
    // The literal is 2 + sqrt(3), a check that does not lean on the conversion constant used
    // above.
    EXPECT_NEAR(camera->transform().position().z, -3.7320508f, 1e-4f);
}

TEST_F(CameraFitTest, FitDistancesTakeTheLargerOfTheTwoViews) {
    struct Case {
        const char* name;
        float fov, aspect, padding;
        Vector3 size;
        float expected;
    };
    const float t30 = std::tan(30.0f * engine::Mathf::Deg2Rad);
    const float t15 = std::tan(15.0f * engine::Mathf::Deg2Rad);
    // Tall box: 5 / tan(30°) = 8.66 beats 0.5 / tan(15°) = 1.87. Wide box: 5 / tan(15°) = 18.66
    // beats 0.87. Padding is added to each half-size, so a height of 2 with padding 2 gives 1 + 2
    // = 3. In the last row 120 * 2 = 240 degrees, where a tangent would give no usable distance,
    // so 0 is expected.
    const Case cases[] = {
        {"tall box, vertical wins", 60, 0.5f, 0, {1, 10, 0}, 5.0f / t30},
        {"wide box, horizontal wins", 60, 0.5f, 0, {10, 1, 0}, 5.0f / t15},
        {"depth is not used", 60, 0.5f, 0, {10, 1, 100}, 5.0f / t15},
        {"padding on both sides", 60, 1.0f, 2, {0, 2, 0}, 3.0f / t30},
        {"empty box, no padding", 60, 0.5f, 0, {0, 0, 0}, 0.0f},
        {"a view of 180 degrees or more holds anything", 120, 2.0f, 0, {50, 0, 0}, 0.0f},
    };
    for (const Case& c : cases) {
        // Bounds takes a centre and half-sizes, while the table lists full sizes.
        engine::Bounds box{Vector3::zero(), c.size * 0.5f};
        EXPECT_NEAR(CameraUtils::FitDistance(c.fov, c.aspect, c.padding, box), c.expected, 1e-3f) << c.name;
    }
}

TEST_F(CameraFitTest, BoxesAreGrownWholeFromTheOriginAndTheCameraKeepsItsRotation) {
    // A pitch of 90 degrees turns the view axis to -y, so backing off must show up as a gain in y
    // while x and z stay on the box centre.
    camera->transform().SetEulerAngles({90, 0, 0});  // looking down
    const engine::Quaternion before = camera->transform().rotation();
    std::vector<engine::Bounds> boxes{{{4, 0, 0}, {1, 1, 1}}, {{-2, 3, 7}, {0.5f, 0.5f, 0.5f}}};
    CameraUtils::PositionCamera(camera, boxes, Vector3::zero());
    // Grown box: x -2.5..5, y -1..3.5, z -1..7.5; centre (1.25, 1.25, 3.25).
    const float d = CameraUtils::FitDistance(60.0f, 0.5f, 0.0f, {{1.25f, 1.25f, 3.25f}, {3.75f, 2.25f, 4.25f}});
    Vector3 p = camera->transform().position();
    EXPECT_NEAR(p.x, 1.25f, 1e-4f);
    EXPECT_NEAR(p.z, 3.25f, 1e-4f);
    EXPECT_NEAR(p.y, 1.25f + d, 1e-3f);  // backed off upwards, against its downward view
    EXPECT_EQ(camera->transform().rotation(), before);
    // With a distance of 0 the height check above would pass for a camera left at the box centre.
    // Here d is 3.75 / tan(15°), about 14.0.
    EXPECT_GT(d, 0.0f);
}

TEST(CameraUtilsTest, LargeDevicesAreTallerThanTheStandardAspect) {
    struct Case {
        int w, h;
        bool large;
    };
    // The limit is a height of 1.8 times the width, itself not large: 1800 / 1000 fails and 1801 /
    // 1000 passes.
    const Case cases[] = {
        {1080, 1920, false}, {1080, 2400, true}, {1000, 1800, false}, {1000, 1801, true}, {1920, 1080, false}};
    const int w0 = engine::Screen::width(), h0 = engine::Screen::height();
    for (const Case& c : cases) {
        engine::Screen::SetSize(c.w, c.h);
        EXPECT_EQ(CameraUtils::PlayingOnLargeDevice(), c.large) << c.w << "x" << c.h;
    }
    engine::Screen::SetSize(w0, h0);
}

TEST(CameraAutoFitTest, LetterboxesNarrowScreensAndPillarboxesWideOnes) {
    // 1080 x 1920: ratio 0.5625, r = 1.0027; bars of about 0.14 % of the width each side.
    engine::ViewportRect v = ZBGameplay::CameraAutoFit::FitViewport(1080, 1920);
    EXPECT_NEAR(v.width, 1.0f / (0.5625f / 0.56097174f), 1e-6f);
    EXPECT_NEAR(v.x, 0.00136f, 1e-5f);
    EXPECT_EQ(v.y, 0.0f);
    EXPECT_EQ(v.height, 1.0f);
    EXPECT_NEAR(v.x * 2.0f + v.width, 1.0f, 1e-6f);

    // 1080 x 2400 is narrower than the target: bars above and below.
    v = ZBGameplay::CameraAutoFit::FitViewport(1080, 2400);
    // The screen's ratio over the target's, about 0.802. Below 1 it becomes the viewport height,
    // leaving bars of about 0.099 each; above 1 its inverse becomes the width.
    const float r = 0.45f / 0.56097174f;
    EXPECT_EQ(v.x, 0.0f);
    EXPECT_EQ(v.width, 1.0f);
    EXPECT_NEAR(v.height, r, 1e-6f);
    EXPECT_NEAR(v.y, (1.0f - r) / 2.0f, 1e-6f);

    // A landscape screen keeps a portrait picture in the middle.
    v = ZBGameplay::CameraAutoFit::FitViewport(1920, 1080);
    EXPECT_NEAR(v.width * 1920.0f / 1080.0f, 0.56097174f, 1e-5f);
}

TEST_F(CameraFitTest, AutoFitSetsTheCameraViewportOnItsFirstTick) {
    engine::Screen::SetSize(1080, 2400);
    camera->gameObject().AddComponent<ZBGameplay::CameraAutoFit>();
    // Adding the component alone leaves the full viewport; the change has to come from the tick.
    EXPECT_EQ(camera->rect().height, 1.0f);
    Step();
    EXPECT_NEAR(camera->rect().height, 0.45f / 0.56097174f, 1e-6f);
}

}  // namespace
