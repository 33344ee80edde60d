/*
 * Checks a UI element that keeps itself over a world object, and the ways it finds a canvas when
 * none is given. MakeFollower attaches the component and sets its fields, Step lets it tick, and
 * the resulting local position is compared with one worked out from the camera and the root
 * canvas. The later tests take away the canvas or the target.
 */
#include "economy/indicators/ui_follow_world_space_object.h"

#include <gtest/gtest.h>

#include "economy/indicators/indicator_fixture.h"
#include "platform/ui/canvas.h"
#include "ui/screens/screen_manager.h"
#include "ui/widgets/widgets_registration.h"

namespace {

using engine::Vector3;

class UIFollowWorldSpaceObjectTest : public indicator_testing::IndicatorFixture {
protected:
    void SetUp() override {
        IndicatorFixture::SetUp();
        target = MakeTarget({1.0f, 2.0f, 10.0f});
        rootCanvas = canvas->GetComponent<engine::Canvas>();
    }
    // Built inactive so the fields are in place before the first tick.
    UIFollowWorldSpaceObject* MakeFollower(engine::GameObject* parent, bool setCanvas) {
        engine::GameObject* element = Make("Label");
        element->transform().SetParent(&parent->transform(), false);
        auto* follower = element->AddComponent<UIFollowWorldSpaceObject>();
        follower->SetTarget(&target->transform());
        // Left unset, the follower has to find a canvas for itself by its first tick.
        if (setCanvas) follower->SetCanvas(rootCanvas);
        follower->m_offset = {10.0f, -20.0f};
        return follower;
    }
    // Uses the target's position at the moment of the call, so call it after moving the target and
    // never once it is destroyed. The offset is added after the conversion and is therefore in
    // canvas units.
    Vector3 Expected(engine::Vector2 offset = {10.0f, -20.0f}) {
        Vector3 s = camera->WorldToScreenPoint(target->transform().position());
        engine::Vector2 p = rootCanvas->ScreenToCanvasPoint({s.x, s.y}) + offset;
        return {p.x, p.y, 0.0f};
    }

    engine::GameObject* target = nullptr;
    engine::Canvas* rootCanvas = nullptr;
};

void ExpectNear(Vector3 a, Vector3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-3f);
    EXPECT_NEAR(a.y, b.y, 1e-3f);
    EXPECT_EQ(a.z, b.z);
}

TEST_F(UIFollowWorldSpaceObjectTest, SitsOverTheTargetPlusItsOffsetAndFollowsIt) {
    UIFollowWorldSpaceObject* follower = MakeFollower(canvas, true);
    Step();
    ExpectNear(follower->transform().localPosition(), Expected());
    EXPECT_NE(follower->transform().localPosition().x, 10.0f);  // really moved over the target
    target->transform().SetPosition({-2.0f, -1.0f, 8.0f});
    Step();
    ExpectNear(follower->transform().localPosition(), Expected());
}

TEST_F(UIFollowWorldSpaceObjectTest, WithFollowOffItStaysWhereTheFirstTickPutIt) {
    UIFollowWorldSpaceObject* follower = MakeFollower(canvas, true);
    follower->m_follow = false;
    Step();
    // Taken before the target moves, since a later call would describe the new place.
    Vector3 first = Expected();
    ExpectNear(follower->transform().localPosition(), first);
    target->transform().SetPosition({-2.0f, -1.0f, 8.0f});
    Step(3);
    ExpectNear(follower->transform().localPosition(), first);
}

TEST_F(UIFollowWorldSpaceObjectTest, WithoutACanvasItTakesTheScreenStacksRootCanvas) {
    RegisterWidgetComponents();  // points followers at the screen stack
    // This parent is not under the canvas, so only the screen stack can supply one.
    engine::GameObject* otherParent = Make("Elsewhere");
    ZBUserInterface::ScreenManager::Instance()->SetRootCanvas(rootCanvas);
    UIFollowWorldSpaceObject* follower = MakeFollower(otherParent, false);
    Step();
    EXPECT_EQ(follower->m_canvas.get(), rootCanvas);
    ExpectNear(follower->transform().localPosition(), Expected());
}

TEST_F(UIFollowWorldSpaceObjectTest, WithNoScreenStackItUsesTheCanvasAboveIt) {
    // The provider is static and may remain from a test that registered the widgets. Clearing it
    // makes the result independent of test order.
    UIFollowWorldSpaceObject::SetDefaultCanvasProvider({});
    UIFollowWorldSpaceObject* follower = MakeFollower(canvas, false);
    Step();
    EXPECT_EQ(follower->m_canvas.get(), rootCanvas);
}

TEST_F(UIFollowWorldSpaceObjectTest, AGoneTargetLeavesTheElementWhereItWas) {
    UIFollowWorldSpaceObject* follower = MakeFollower(canvas, true);
    Step();
    // Saved first, because nothing can be computed from the target once it is gone.
    Vector3 last = follower->transform().localPosition();
    world->Destroy(target);
    Step(2);
    ExpectNear(follower->transform().localPosition(), last);
}

}  // namespace
