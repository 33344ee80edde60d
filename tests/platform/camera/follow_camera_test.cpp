// Virtual cameras: follow with per-axis damping, aim, priority, cuts and blends.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/camera/camera_brain.h"
#include "platform/camera/virtual_camera.h"
#include "platform/render/camera.h"
#include "support/world_fixture.h"

using engine::Vector3;

namespace {

// Compares axis by axis, so a failure names the axis. A tolerance of 0 demands equal values.
void ExpectNear(Vector3 a, Vector3 b, float tol, const char* what = "") {
    EXPECT_NEAR(a.x, b.x, tol) << what;
    EXPECT_NEAR(a.y, b.y, tol) << what;
    EXPECT_NEAR(a.z, b.z, tol) << what;
}

// Gives each test a tagged main camera with a brain on it, and a target to follow. Virtual cameras
// only describe a wanted view; the brain picks one of them and moves the real camera, so the tests
// read the result from cameraObject.
class FollowCameraTest : public testing_support::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        cameraObject = Make("Main Camera");
        cameraObject->SetTag(engine::Camera::kMainCameraTag);
        camera = cameraObject->AddComponent<engine::Camera>();
        brain = cameraObject->AddComponent<engine::CameraBrain>();
        // With no blend time a switch is a cut, so one Step is enough to see the new camera's
        // position. The blending test sets its own time.
        brain->SetDefaultBlend(0.0f);
        target = Make("Leader");
    }
    // All cameras made here follow the same target, so tests tell them apart by their offsets.
    engine::VirtualCamera* MakeVirtualCamera(const std::string& name, int priority, Vector3 offset, Vector3 damping) {
        auto* v = Make(name)->AddComponent<engine::VirtualCamera>();
        v->SetPriority(priority);
        v->SetFollow(&target->transform());
        v->SetFollowOffset(offset);
        v->SetDamping(damping);
        return v;
    }
    Vector3 CameraPosition() const { return cameraObject->transform().position(); }

    engine::GameObject* cameraObject = nullptr;
    engine::Camera* camera = nullptr;
    engine::CameraBrain* brain = nullptr;
    engine::GameObject* target = nullptr;
};

TEST(FollowDampingTest, LeavesOnePercentOfAGapAfterTheDampingTimeAtAnyFrameRate) {
    for (int frames : {10, 60, 240}) {
        float dt = 1.0f / static_cast<float>(frames);
        float gap = 1.0f;
        // Each frame closes part of what is left, so the remainders multiply. For 1 % after a
        // second, a frame must leave 0.01^(1/10) = 0.63 of the gap at 10 frames per second but
        // 0.926 at 60. A fixed share per frame would fail one of the rates.
        for (int i = 0; i < frames; ++i) gap *= 1.0f - engine::FollowDampingFactor(1.0f, dt);
        EXPECT_NEAR(gap, 0.01f, 1e-4f) << frames;
    }
    EXPECT_EQ(engine::FollowDampingFactor(0.0f, 0.016f), 1.0f);  // no damping: no gap
    // Negative damping counts as none, so the whole gap closes in one step.
    EXPECT_EQ(engine::FollowDampingFactor(-1.0f, 0.016f), 1.0f);
    EXPECT_EQ(engine::FollowDampingFactor(1.0f, 0.0f), 0.0f);  // no time: no motion
}

TEST_F(FollowCameraTest, StartsAtTheOffsetThenDampsEachAxisOnItsOwn) {
    MakeVirtualCamera("InGame", 10, {0, 5, -10}, {0, 1, 2});
    Step();
    ExpectNear(CameraPosition(), {0, 5, -10}, 1e-5f, "snaps on the first frame");

    // The wanted position becomes {10, 15, 0}, which is 10 away from the camera on each axis.
    target->transform().SetPosition({10, 10, 10});
    Step(60);  // one second
    Vector3 p = CameraPosition();
    EXPECT_NEAR(p.x, 10.0f, 1e-4f);                  // damping 0: keeps up exactly
    EXPECT_NEAR(p.y, 15.0f - 10.0f * 0.01f, 1e-3f);  // 1 % of the gap left after 1 s
    // Half of the two-second damping time leaves 0.01^(1/2) = 0.1 of the gap, so z is 1 short of
    // 0.
    EXPECT_NEAR(p.z, 0.0f - 10.0f * 0.1f, 1e-3f);    // damping 2: 10 % left after 1 s
}

TEST_F(FollowCameraTest, PausedTimeHoldsTheCamera) {
    MakeVirtualCamera("InGame", 10, {0, 0, -10}, {1, 1, 1});
    Step();
    target->transform().SetPosition({5, 0, 0});
    world->time().timeScale = 0.0f;
    // The wanted position is now {5, 0, -10}, but no scaled time passes and the damping factor is
    // 0, so the camera stays.
    Step(10);
    ExpectNear(CameraPosition(), {0, 0, -10}, 1e-5f);
}

TEST_F(FollowCameraTest, LooksAtItsLookAtTargetOrKeepsItsOwnRotation) {
    auto* v = MakeVirtualCamera("InGame", 10, {0, 10, -10}, {0, 0, 0});
    // A yaw of 90 degrees turns forward from +z to +x. With no look-at target the real camera
    // takes this rotation over.
    v->transform().SetEulerAngles({0, 90, 0});
    Step();
    ExpectNear(cameraObject->transform().forward(), {1, 0, 0}, 1e-4f, "own rotation");
    v->SetLookAt(&target->transform());
    Step();
    // The camera stands at {0, 10, -10} and the target at the origin, so the view runs down and
    // forward.
    Vector3 expected = Vector3{0, -10, 10}.normalized();
    ExpectNear(cameraObject->transform().forward(), expected, 1e-4f, "faces the target");
}

TEST_F(FollowCameraTest, OffsetsAndDampingCanTurnWithTheTarget) {
    auto* v = MakeVirtualCamera("InGame", 10, {0, 2, -10}, {0, 0, 0});
    v->SetBindingMode(engine::FollowBindingMode::LockToTargetWithWorldUp);
    target->transform().SetEulerAngles({30, 90, 0});  // pitch is ignored, yaw turns the offset
    Step();
    // The yaw of 90 degrees carries the offset's -10 from z to x. The height stays 2 because the
    // target's pitch of 30 is left out.
    ExpectNear(CameraPosition(), {-10, 2, 0}, 1e-4f);
}

TEST_F(FollowCameraTest, TheHighestPriorityWinsAndTiesGoToTheLastEnabled) {
    auto* low = MakeVirtualCamera("Low", 5, {0, 0, -1}, {0, 0, 0});
    auto* high = MakeVirtualCamera("High", 20, {0, 0, -2}, {0, 0, 0});
    Step();
    EXPECT_EQ(brain->ActiveVirtualCamera(), high);
    // The z offsets -1, -2 and -3 show which camera really moved the main one, beyond what the
    // brain reports.
    EXPECT_NEAR(CameraPosition().z, -2.0f, 1e-5f);

    high->SetEnabled(false);
    Step();
    EXPECT_EQ(brain->ActiveVirtualCamera(), low);
    EXPECT_NEAR(CameraPosition().z, -1.0f, 1e-5f);

    // Ties with Low at priority 5 and wins because it was enabled later.
    auto* same = MakeVirtualCamera("Same", 5, {0, 0, -3}, {0, 0, 0});
    Step();
    EXPECT_EQ(brain->ActiveVirtualCamera(), same);
    low->SetEnabled(false);
    low->SetEnabled(true);  // enabled again: now the latest of the two
    Step();
    EXPECT_EQ(brain->ActiveVirtualCamera(), low);

    low->gameObject().SetActive(false);
    same->SetEnabled(false);
    Vector3 before = CameraPosition();
    Step();
    EXPECT_EQ(brain->ActiveVirtualCamera(), nullptr);
    ExpectNear(CameraPosition(), before, 0.0f, "nothing live: the camera stays");
}

// The brain picks from the cameras that are enabled now, kept as they come and go,
// and only from its own world's.
TEST_F(FollowCameraTest, TheBrainPicksOnlyAmongItsWorldsEnabledCameras) {
    auto* mine = MakeVirtualCamera("Mine", 5, {0, 0, -1}, {0, 0, 0});
    engine::World other(3);
    auto* foreign = other.CreateGameObject("Foreign")->AddComponent<engine::VirtualCamera>();
    // Far above Mine's 5, so the foreign camera would win if the brain looked past its own world.
    foreign->SetPriority(100);
    Step();
    EXPECT_EQ(brain->ActiveVirtualCamera(), mine);
    auto listed = [](engine::VirtualCamera* v) {
        const auto& all = engine::VirtualCamera::Enabled();
        return std::find(all.begin(), all.end(), v) != all.end();
    };
    EXPECT_TRUE(listed(mine));
    // The list of enabled cameras spans worlds, so choosing by world is up to the brain.
    EXPECT_TRUE(listed(foreign));
    mine->SetEnabled(false);
    // A disabled camera leaves the list at once; no Step is needed.
    EXPECT_FALSE(listed(mine));
    Step();
    EXPECT_EQ(brain->ActiveVirtualCamera(), nullptr);
    // Enabled again first, so that the removal checked below comes from the destruction and not
    // from the earlier disabling.
    mine->SetEnabled(true);
    world->Destroy(&mine->gameObject());
    Step();
    EXPECT_FALSE(listed(mine));
    EXPECT_EQ(brain->ActiveVirtualCamera(), nullptr);
}

TEST_F(FollowCameraTest, ABecomingLiveCameraStartsAtItsWantedPositionNotDampedFromAnOldOne) {
    auto* a = MakeVirtualCamera("A", 10, {0, 0, -5}, {3, 3, 3});
    auto* b = MakeVirtualCamera("B", 5, {0, 0, -5}, {3, 3, 3});
    Step();
    a->SetEnabled(false);
    target->transform().SetPosition({50, 0, 0});
    // With damping 3 an ordinary frame closes only about 2.5 % of a gap, which would put the
    // camera near x = 1.3. Reaching 50 in one frame shows that a camera going live skips its
    // damping.
    Step();
    EXPECT_EQ(brain->ActiveVirtualCamera(), b);
    ExpectNear(CameraPosition(), {50, 0, -5}, 1e-4f);
    // A new follow target is a cut as well.
    engine::GameObject* other = Make("Other");
    other->transform().SetPosition({-20, 0, 0});
    // B stays live here, so it is the changed target alone that makes the camera jump from x = 50
    // to -20.
    b->SetFollow(&other->transform());
    Step();
    ExpectNear(CameraPosition(), {-20, 0, -5}, 1e-4f);
}

TEST_F(FollowCameraTest, ASwitchBlendsOverTheDefaultBlendTime) {
    brain->SetDefaultBlend(1.0f);
    auto* a = MakeVirtualCamera("A", 10, {0, 0, -10}, {0, 0, 0});
    // Waits at a lower priority on the other side of the target, so disabling A makes the camera
    // travel from z = -10 to 10.
    MakeVirtualCamera("B", 5, {0, 0, 10}, {0, 0, 0});
    Step();
    ExpectNear(CameraPosition(), {0, 0, -10}, 1e-5f, "the first camera cuts in");
    a->SetEnabled(false);
    // 30 frames are half of the one-second blend, so z should be midway. Even a linear blend moves
    // 20 / 60 = 0.33 a frame, so the 0.05 tolerance would reveal a blend that is one frame out.
    Step(30);
    EXPECT_TRUE(brain->IsBlending());
    EXPECT_NEAR(CameraPosition().z, 0.0f, 0.05f);  // halfway, eased
    // 61 frames in all, one more than the blend lasts.
    Step(31);
    EXPECT_FALSE(brain->IsBlending());
    EXPECT_NEAR(CameraPosition().z, 10.0f, 1e-4f);
}

TEST_F(FollowCameraTest, AVirtualCameraInAWorldWithoutABrainAddsOneToTheMainCamera) {
    // The destruction is given a frame to finish, and from then on the fixture's `brain` pointer
    // must not be used. The test looks the component up on the camera object instead.
    world->Destroy(brain);
    Step();
    ASSERT_EQ(cameraObject->GetComponent<engine::CameraBrain>(), nullptr);
    MakeVirtualCamera("InGame", 10, {0, 1, -1}, {0, 0, 0});
    // Two frames leave room for the new brain to be added and then to place the camera.
    Step(2);
    ASSERT_NE(cameraObject->GetComponent<engine::CameraBrain>(), nullptr);
    ExpectNear(CameraPosition(), {0, 1, -1}, 1e-5f);
}

}  // namespace
