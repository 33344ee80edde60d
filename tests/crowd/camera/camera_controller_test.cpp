// The game's camera: opening pull-back, widening per crowd upgrade, snap damping,
// camera switching and targets.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "crowd/camera/camera_controller.h"
#include "flow/config/config_params.h"
#include "flow/gameplay_events.h"
#include "platform/anim/animator.h"
#include "platform/anim/animator_controller_builder.h"
#include "platform/camera/camera_brain.h"
#include "platform/camera/virtual_camera.h"
#include "platform/render/camera.h"
#include "support/world_fixture.h"

using engine::Vector3;

namespace {

// Records the real camera's field of view after everything else each frame.
class FieldOfViewProbe : public engine::Component {
public:
    // Must be set before the first LateUpdate, which reads through it without a check.
    engine::Camera* camera = nullptr;
    // Gains one value per frame, so a dip or overshoot in the middle of a widening stays visible
    // after it has ended.
    std::vector<float> values;

protected:
    void LateUpdate() override { values.push_back(camera->fieldOfView()); }
};

// Builds a real camera with a brain, an in-game and an end-sequence virtual camera, and a rig
// object for the controller. Tests adjust these first and then call AddController, because the
// controller takes its starting offset, damping and rotation from the first tick. After that they
// step frames of 1/60 s and compare the camera with values worked out from the config below.
class CameraControllerTest : public testing_support::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        auto config = std::make_unique<ConfigParams>();
        // These values give the expected numbers in the tests: 2 per crowd step, half a second of
        // widening, an upgrade limit of 60 degrees and a starting crowd of 5.
        config->camZoomPerCrowdSizeIncrease = 2.0f;
        config->m_camZoomOutDuration = 0.5f;
        config->m_maxFOV = 60.0f;
        config->initialCrowdSize = 5;
        ConfigParams::SetInstance(std::move(config));
        // The size source is static, so it is cleared here and again in TearDown; a test's lambda
        // must not reach the next test.
        CameraController::SetMobSizeSource({});

        engine::GameObject* cameraObject = Make("Main Camera");
        cameraObject->SetTag(engine::Camera::kMainCameraTag);
        camera = cameraObject->AddComponent<engine::Camera>();
        camera->SetFieldOfView(50.0f);
        // A blend time of zero makes camera switches immediate, so positions can be checked after
        // a frame or two.
        cameraObject->AddComponent<engine::CameraBrain>()->SetDefaultBlend(0.0f);

        rig = Make("CameraRig");
        inGame = Make("InGame")->AddComponent<engine::VirtualCamera>();
        inGame->SetFollowOffset({0, 10, -10});
        inGame->SetDamping({1, 2, 3});
        inGame->SetPriority(10);
        endSequence = Make("EndSequence")->AddComponent<engine::VirtualCamera>();
        endSequence->SetFollowOffset({0, 1, -1});
        // The end-sequence camera outranks the in-game one (20 against 10) and would win whenever
        // enabled, so it starts disabled.
        endSequence->SetPriority(20);
        endSequence->SetEnabled(false);
        leader = Make("Leader");
    }
    void TearDown() override {
        WorldFixture::TearDown();
        ConfigParams::ResetInstance();
        CameraController::SetMobSizeSource({});
    }
    // Awake is held back while the cameras and the offset are assigned, then released by Activate.
    // Added the ordinary way, the component would wake inside AddComponent with none of them set.
    CameraController* AddController() {
        world->SuspendAwake();
        auto* c = rig->AddComponent<CameraController>();
        c->SetCamera(camera);
        c->SetVirtualCameras(inGame, endSequence);
        // This is the offset the end-sequence camera is held at, as a later test checks.
        c->SetCameraPosition({3, 4, 5});
        world->ResumeAwake();
        world->Activate(*rig);
        return c;
    }
    FieldOfViewProbe* Probe() {
        auto* p = Make("Probe")->AddComponent<FieldOfViewProbe>();
        p->camera = camera;
        return p;
    }

    engine::Camera* camera = nullptr;
    engine::GameObject* rig = nullptr;
    engine::VirtualCamera* inGame = nullptr;
    engine::VirtualCamera* endSequence = nullptr;
    engine::GameObject* leader = nullptr;
};

TEST_F(CameraControllerTest, TheLastConstructedControllerIsTheInstance) {
    CameraController* first = AddController();
    EXPECT_EQ(CameraController::Find(), first);
    auto* second = Make("Other")->AddComponent<CameraController>();
    EXPECT_EQ(CameraController::Find(), second);
    world->Destroy(&second->gameObject());
    Step();
    // The lookup does not fall back to the first controller, although that one still exists.
    EXPECT_EQ(CameraController::Find(), nullptr);  // a destroyed one reads empty
}

TEST_F(CameraControllerTest, OpeningPullBackMovesTheOffsetBackAlongTheCameraViewInOneSecond) {
    camera->transform().SetEulerAngles({90, 0, 0});  // looking straight down
    CameraController* c = AddController();
    Step();  // first tick: the first step already moved by one frame
    EXPECT_EQ(c->startingCameraOffset(), Vector3(0, 10, -10));
    // to = start - 2 * forward(down) = (0, 12, -10); one frame of 1/60 s is 1/60 of the way.
    EXPECT_NEAR(c->CameraOffset().y, 10.0f + 2.0f / 60.0f, 1e-4f);
    // With the first tick this makes 30 frames, half of the one second, so half of the 2 units: 10
    // + 1 = 11.
    Step(29);
    EXPECT_NEAR(c->CameraOffset().y, 11.0f, 1e-3f);
    // 70 frames in total run past the end, where the offset must be the exact target and not just
    // near it.
    Step(40);
    EXPECT_EQ(c->CameraOffset(), Vector3(0, 12, -10));
}

TEST_F(CameraControllerTest, PullBackGrowsWithTheCrowdAboveItsStartSize) {
    CameraController::SetMobSizeSource([] { return 8; });  // three above the start size of 5
    CameraController* c = AddController();
    Step(70);
    // Three above the start size times 2 per step is 6. The camera is not rotated, so back along
    // its view is negative z: -10 - 6 = -16.
    EXPECT_NEAR(c->CameraOffset().z, -10.0f - 6.0f, 1e-4f);

    // Fewer than the start size still pulls back one step.
    CameraController::SetMobSizeSource([] { return 2; });
    // The first controller has moved the offset to -16, so it is put back to give the second one
    // the same starting point.
    inGame->SetFollowOffset({0, 10, -10});
    CameraController* again = AddController();
    Step(70);
    // The step count has a minimum of one: a crowd of 2 against a start size of 5 gives one step
    // back, -10 - 2 = -12, and no move forward.
    EXPECT_NEAR(again->CameraOffset().z, -12.0f, 1e-4f);
}

TEST_F(CameraControllerTest, AnUpgradeAtTheMaximumFieldOfViewChangesNothing) {
    camera->SetFieldOfView(60.0f);
    AddController();
    Step();
    GameplayEvents::SendCrowdUpgradedEvent();
    Step(60);
    EXPECT_EQ(camera->fieldOfView(), 60.0f);
}

TEST_F(CameraControllerTest, AnUpgradeWidensWithABackEaseAndEndsJustAboveOneIncrement) {
    // Just under the limit of 60, so the upgrade is accepted, and its target of 59.5 + 2 = 61.5
    // lies beyond the limit. The limit decides whether a widening starts, not where it ends.
    camera->SetFieldOfView(59.5f);
    AddController();
    Step();
    FieldOfViewProbe* probe = Probe();
    GameplayEvents::SendCrowdUpgradedEvent();
    Step(60);
    ASSERT_FALSE(probe->values.empty());
    const float lowest = *std::min_element(probe->values.begin(), probe->values.end());
    const float highest = *std::max_element(probe->values.begin(), probe->values.end());
    EXPECT_LT(lowest, 59.5f);   // dips first
    // The peak lies above the target itself, as a back ease runs past its end value before
    // settling.
    EXPECT_GT(highest, 61.5f);  // overshoots
    // Not capped at the maximum, and the last step lands slightly past the end.
    EXPECT_GE(camera->fieldOfView(), 61.5f);
    EXPECT_LT(camera->fieldOfView(), 61.7f);
    // Already above the maximum now: the next upgrade does nothing.
    const float settled = camera->fieldOfView();
    GameplayEvents::SendCrowdUpgradedEvent();
    Step(60);
    // Exact equality, because a refused upgrade must not touch the view at all.
    EXPECT_EQ(camera->fieldOfView(), settled);
}

TEST_F(CameraControllerTest, ASecondUpgradeDuringAWideningStartsFromTheCurrentView) {
    camera->SetFieldOfView(50.0f);
    AddController();
    Step();
    GameplayEvents::SendCrowdUpgradedEvent();
    // 15 frames are 0.25 s, the middle of the 0.5 s widening.
    Step(15);
    const float atSecond = camera->fieldOfView();
    GameplayEvents::SendCrowdUpgradedEvent();
    Step(60);
    // The second upgrade aims at the view it found plus 2, not at 50 + 4, and whatever was left of
    // the first widening is dropped.
    EXPECT_GE(camera->fieldOfView(), atSecond + 2.0f);
    EXPECT_NEAR(camera->fieldOfView(), atSecond + 2.0f, 0.2f);
}

TEST_F(CameraControllerTest, ADestroyedControllerNoLongerHearsUpgrades) {
    CameraController* c = AddController();
    Step();
    world->Destroy(&c->gameObject());
    Step();
    GameplayEvents::SendCrowdUpgradedEvent();
    Step(60);
    // The event is sent after the destruction, and the view must remain at its initial 50 degrees.
    EXPECT_EQ(camera->fieldOfView(), 50.0f);
}

TEST_F(CameraControllerTest, SnapTightensTheFollowAndReleasingItRestoresTheFirstTickDamping) {
    CameraController* c = AddController();
    // Before the first tick there is no baseline yet: zero damping.
    c->SetCameraSnap(false);
    EXPECT_EQ(inGame->damping(), Vector3::zero());
    // Puts back the damping that the early release wiped, so the first tick records it as the
    // baseline.
    inGame->SetDamping({1, 2, 3});
    Step();
    EXPECT_EQ(c->inGameCameraOriginalDamping(), Vector3(1, 2, 3));
    c->SetCameraSnap(true);
    EXPECT_EQ(inGame->damping(), Vector3(0.5f, 0.5f, 0.5f));
    // A second snap must not record the tightened 0.5 as the baseline, or the release below would
    // restore that instead of {1, 2, 3}.
    c->SetCameraSnap(true);
    c->SetCameraSnap(false);
    EXPECT_EQ(inGame->damping(), Vector3(1, 2, 3));
}

TEST_F(CameraControllerTest, SwitchingBackFromTheEndSequenceRestoresTheFirstTickRotation) {
    // Set before the first tick, since this is the rotation the controller remembers.
    rig->transform().SetEulerAngles({20, 0, 0});
    CameraController* c = AddController();
    Step();
    c->SwitchToCamera(CameraController::CameraCode::END_SEQUENCE);
    EXPECT_FALSE(inGame->enabled());
    EXPECT_TRUE(endSequence->enabled());
    Step();
    EXPECT_EQ(engine::CameraBrain::PickLive(*world), endSequence);

    // Turns the rig well away from the remembered rotation, so that the switch back has something
    // to undo.
    rig->transform().SetEulerAngles({0, 180, 0});
    c->SwitchToCamera(CameraController::CameraCode::IN_GAME);
    EXPECT_TRUE(inGame->enabled());
    EXPECT_FALSE(endSequence->enabled());
    // Compares by angle, since a quaternion and its negation describe the same rotation and a
    // comparison by component could fail.
    EXPECT_LT(engine::Quaternion::Angle(rig->transform().rotation(), engine::Quaternion::Euler(20, 0, 0)), 1e-3f);
}

TEST_F(CameraControllerTest, TheEndSequenceOffsetIsForcedEveryFrameAndTargetsGoToTheChosenCamera) {
    CameraController* c = AddController();
    Step();
    EXPECT_EQ(endSequence->followOffset(), Vector3(3, 4, 5));
    endSequence->SetFollowOffset({9, 9, 9});
    // One frame is enough to overwrite the changed offset, so a value set on this camera from
    // outside does not last.
    Step();
    EXPECT_EQ(endSequence->followOffset(), Vector3(3, 4, 5));

    c->SetTarget(&leader->transform(), CameraController::CameraCode::IN_GAME);
    EXPECT_EQ(inGame->follow(), &leader->transform());
    EXPECT_EQ(inGame->lookAt(), &leader->transform());
    // Setting a target affects only the camera named in the call.
    EXPECT_EQ(endSequence->follow(), nullptr);
    c->SetTarget(&leader->transform(), CameraController::CameraCode::END_SEQUENCE);
    EXPECT_EQ(endSequence->follow(), &leader->transform());
    EXPECT_EQ(c->GetCamera(), camera);

    // The in-game camera now frames the leader from its offset.
    leader->transform().SetPosition({0, 0, 30});
    // Without damping the camera reaches its place at once instead of trailing behind the leader.
    inGame->SetDamping({0, 0, 0});
    Step(2);
    Vector3 p = camera->transform().position();
    // The offset is read from the controller because the one-second pull-back is still running at
    // this point.
    EXPECT_NEAR(p.z, 30.0f + c->CameraOffset().z, 1e-3f);
}

TEST_F(CameraControllerTest, PlayAnimationStartsTheStateFromItsBeginningOnTheLayerThatHasIt) {
    // Added before the controller, so it is already on the rig when the controller wakes.
    auto* animator = rig->AddComponent<engine::Animator>();
    animator->SetController(engine::AnimatorControllerBuilder("Rig")
                                .State("Idle", 1.0f, true)
                                .Layer("Shake")
                                .State("Still", 1.0f, true)
                                .State("Rumble", 2.0f, true)
                                .Build());
    CameraController* c = AddController();
    Step();
    // Only the state name is given. "Rumble" exists on the second layer alone, so the controller
    // has to find that layer and leave the first in "Idle".
    c->PlayAnimation("Rumble");
    Step(30);
    EXPECT_EQ(animator->GetCurrentStateName(1), "Rumble");
    EXPECT_EQ(animator->GetCurrentStateName(0), "Idle");
    const float halfway = animator->GetCurrentAnimatorStateInfo(1).normalizedTime;
    // 30 frames are 0.5 s of a 2 s state, a normalised time of about 0.25.
    EXPECT_GT(halfway, 0.2f);
    c->PlayAnimation("Rumble");  // again: back to its start, not kept where it was
    Step();
    // After a restart the time is close to zero; had the state simply gone on, it would be above
    // the earlier value.
    EXPECT_LT(animator->GetCurrentAnimatorStateInfo(1).normalizedTime, halfway);
}

}  // namespace
