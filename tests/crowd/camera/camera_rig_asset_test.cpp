// A camera rig built from a template: the controller's references, the virtual
// cameras' fields and the fixed aspect.
#include <gtest/gtest.h>

#include <string>

#include "crowd/camera/camera_controller.h"
#include "crowd/camera/crowd_camera_registration.h"
#include "flow/config/config_params.h"
#include "platform/camera/camera_brain.h"
#include "platform/camera/camera_registration.h"
#include "platform/camera/virtual_camera.h"
#include "platform/core/asset_builder.h"
#include "platform/render/camera.h"
#include "platform/render/render_registration.h"
#include "platform/window/screen.h"
#include "support/asset_root.h"

namespace {

// Builds the camera rig from its template and checks that references, field values and enabled
// states survive loading, then that one tick makes the parts work together. SetUp registers the
// component types, installs a config and picks a tall screen before any rig exists. The test then
// reads the loaded values, gives the controller a target and steps once. TearDown drops the world
// first, so the config and screen size outlast the components that may use them.
class CameraRigAssetTest : public testing_support::AssetRootFixture {
protected:
    CameraRigAssetTest() : AssetRootFixture("ui") {}
    void SetUp() override {
        AssetRootFixture::SetUp();
        engine::RegisterRenderComponents();
        engine::RegisterCameraComponents();
        RegisterCrowdCameraComponents();
        auto config = std::make_unique<ConfigParams>();
        config->camZoomPerCrowdSizeIncrease = 1.0f;
        ConfigParams::SetInstance(std::move(config));
        w0 = engine::Screen::width();
        h0 = engine::Screen::height();
        // A ratio of 0.45 is below the target of 0.56097174, so the fixed aspect must shrink the
        // viewport's height to about 0.802.
        engine::Screen::SetSize(1080, 2400);
    }
    void TearDown() override {
        AssetRootFixture::TearDown();
        ConfigParams::ResetInstance();
        engine::Screen::SetSize(w0, h0);
    }
    int w0 = 0, h0 = 0;
};

TEST_F(CameraRigAssetTest, TheRigTemplateWiresTheControllerToItsCameras) {
    std::string error;
    engine::GameObject* rig = engine::AssetBuilder::InstantiateTemplate(*world, "Prefabs/CameraRig", nullptr, error);
    // Stops here on a failed build, with the builder's own message, because everything below
    // dereferences the rig.
    ASSERT_NE(rig, nullptr) << error;
    auto* controller = rig->GetComponent<CameraController>();
    ASSERT_NE(controller, nullptr);
    // The parts are looked up by child name, so the template has to keep Camera, InGame and
    // EndSequence.
    auto* camera = rig->transform().Find("Camera")->gameObject().GetComponent<engine::Camera>();
    auto* inGame = rig->transform().Find("InGame")->gameObject().GetComponent<engine::VirtualCamera>();
    auto* endSequence = rig->transform().Find("EndSequence")->gameObject().GetComponent<engine::VirtualCamera>();
    EXPECT_EQ(controller->GetCamera(), camera);
    // The three axes differ, so a swapped or dropped component would show.
    EXPECT_EQ(inGame->damping(), engine::Vector3(1, 0.5f, 2));
    // The end camera loads switched off, which leaves the in-game one for the brain to choose
    // after the tick.
    EXPECT_FALSE(endSequence->enabled());
    EXPECT_EQ(CameraController::Find(), controller);

    engine::GameObject* leader = Make("Leader");
    controller->SetTarget(&leader->transform(), CameraController::CameraCode::IN_GAME);
    Step();
    // The test sets neither offset. The second belongs to the disabled camera, whose fields must
    // load all the same.
    EXPECT_EQ(controller->startingCameraOffset(), engine::Vector3(0, 12, -9));
    EXPECT_EQ(endSequence->followOffset(), engine::Vector3(0, 6, -4));
    EXPECT_NEAR(camera->rect().height, 0.45f / 0.56097174f, 1e-6f);  // letterboxed at the first tick
    EXPECT_EQ(rig->transform().Find("Camera")->gameObject().GetComponent<engine::CameraBrain>()->ActiveVirtualCamera(),
              inGame);
}

}  // namespace
