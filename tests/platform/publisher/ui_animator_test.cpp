/*
 * Drives a UIAnimator on one panel and checks the scale, alpha, position and colour it writes to
 * the panel's transform, canvas group and graphic. Tests register named keyframe states, start one
 * by name, then move time on either with Advance, straight on the animator, or with Step, through
 * the world. A shared Recorder collects callback names, so order and count are checked together.
 * The last test gives the same animator to a popup, whose closing waits for a hide state before
 * the panel goes.
 */
#include <gtest/gtest.h>

#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/publisher/pop_up_base.h"
#include "platform/publisher/ui_animator.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/graphic.h"
#include "support/invariants.h"
#include "support/world_fixture.h"

namespace {

using engine::Color;
using engine::UIAnimationState;
using engine::UIAnimator;
using engine::Vector3;

UIAnimationState PopIn() {
    UIAnimationState s;
    s.name = "PopIn";
    // Scale overshoots to 2 and settles at 1, so samples before and after the peak differ. The
    // other channels run straight from 0 to 1 s.
    s.scale = {{0.0f, Vector3(0, 0, 0)}, {0.5f, Vector3(2, 2, 2)}, {1.0f, Vector3(1, 1, 1)}};
    s.alpha = {{0.0f, 0.0f}, {1.0f, 1.0f}};
    s.position = {{0.0f, Vector3(0, -10, 0)}, {1.0f, Vector3(0, 0, 0)}};
    s.colour = {{0.0f, Color::black()}, {1.0f, Color::white()}};
    return s;
}

class UIAnimatorTest : public testing_support::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        object = Make("Panel");
        // A rest position off the origin tells an offset from an absolute position: the first key,
        // y = -10, must give -5.
        object->transform().SetLocalPosition(Vector3(5, 5, 0));
        group = object->AddComponent<engine::CanvasGroup>();
        graphic = object->AddComponent<engine::Graphic>();
        animator = object->AddComponent<UIAnimator>();
        animator->AddState(PopIn());
    }
    // Borrowed pointers, never deleted here. The popup test ends with the panel gone, so it checks
    // a Handle instead.
    engine::GameObject* object = nullptr;
    engine::CanvasGroup* group = nullptr;
    engine::Graphic* graphic = nullptr;
    UIAnimator* animator = nullptr;
    testing_support::Recorder rec;
};

TEST_F(UIAnimatorTest, KeyframesAreInterpolatedIntoTheElement) {
    animator->PlayAnimation("PopIn");
    EXPECT_EQ(object->transform().localScale(), Vector3(0, 0, 0));
    // Halfway between the keys at 0 and 0.5, scale is 1. Position is a quarter of the way from -10
    // to 0, hence -7.5.
    animator->Advance(0.25f);
    EXPECT_FLOAT_EQ(object->transform().localScale().x, 1.0f);
    EXPECT_FLOAT_EQ(group->alpha(), 0.25f);
    EXPECT_FLOAT_EQ(object->transform().localPosition().y, 5.0f - 7.5f);  // offset from the rest position
    EXPECT_FLOAT_EQ(graphic->color().r, 0.25f);
    // Time is now 0.75, halfway down from 2 to 1.
    animator->Advance(0.5f);
    EXPECT_FLOAT_EQ(object->transform().localScale().x, 1.5f);
}

TEST_F(UIAnimatorTest, FinishedRunsOnceAtTheEndAndThePoseHolds) {
    animator->PlayAnimation("PopIn", [&] { rec.Add("done"); });
    // 59 steps make 0.983 s, just short of the end; five more make 1.067 s. Staying off step 60
    // keeps rounding out of the result.
    Step(59, 1.0f / 60.0f);
    EXPECT_TRUE(rec.events.empty());
    Step(5, 1.0f / 60.0f);
    EXPECT_EQ(rec.events, std::vector<std::string>{"done"});
    EXPECT_FALSE(animator->IsPlaying());
    Step(10);
    EXPECT_EQ(rec.Count("done"), 1u);
    EXPECT_EQ(object->transform().localScale(), Vector3(1, 1, 1));
    EXPECT_EQ(object->transform().localPosition(), Vector3(5, 5, 0));
}

TEST_F(UIAnimatorTest, RunsInRealTimeWhileTheGameIsPausedUnlessToldOtherwise) {
    world->time().timeScale = 0.0f;
    animator->PlayAnimation("PopIn", [&] { rec.Add("done"); });
    Step(70);
    EXPECT_EQ(rec.Count("done"), 1u);
}

TEST_F(UIAnimatorTest, PlayingAnotherStateDropsTheEarlierCallback) {
    UIAnimationState fade;
    fade.name = "FadeOut";
    // Ends at alpha 0 where PopIn would end at 1, so the final alpha shows which state was still
    // writing.
    fade.alpha = {{0.0f, 1.0f}, {0.2f, 0.0f}};
    animator->AddState(fade);
    animator->PlayAnimation("PopIn", [&] { rec.Add("popin"); });
    Step(3);
    animator->PlayAnimation("FadeOut", [&] { rec.Add("fadeout"); });
    Step(80);
    EXPECT_EQ(rec.events, std::vector<std::string>{"fadeout"});
    EXPECT_FLOAT_EQ(group->alpha(), 0.0f);
}

TEST_F(UIAnimatorTest, UnknownStateIsLoggedAndTheFlowGoesOn) {
    testing_support::ExpectLoggedErrors();
    engine::Log::SetEcho(false);
    // The callback runs inside this call, with no step, so a caller waiting for it is not left
    // hanging by a wrong name.
    animator->PlayAnimation("Nope", [&] { rec.Add("done"); });
    engine::Log::SetEcho(true);
    EXPECT_EQ(rec.events, std::vector<std::string>{"done"});
    ASSERT_EQ(engine::Log::Errors().size(), 1u);
    EXPECT_NE(engine::Log::Errors()[0].find("Nope"), std::string::npos);
}

TEST_F(UIAnimatorTest, LoopingStateNeverFinishes) {
    UIAnimationState pulse;
    pulse.name = "Pulse";
    pulse.loop = true;
    pulse.scale = {{0.0f, Vector3(1, 1, 1)}, {0.5f, Vector3(2, 2, 2)}};
    animator->AddState(pulse);
    animator->PlayAnimation("Pulse", [&] { rec.Add("done"); });
    // Two whole passes of 0.5 s and 0.25 s of a third: halfway from 1 to 2.
    animator->Advance(1.25f);
    EXPECT_TRUE(animator->IsPlaying());
    EXPECT_FLOAT_EQ(object->transform().localScale().x, 1.5f);
    EXPECT_TRUE(rec.events.empty());
}

class TestPopUp : public engine::PopUpBase {
public:
    // Must be set before Show, since the hooks use it without a null check.
    testing_support::Recorder* rec = nullptr;

protected:
    void OnShow() override { rec->Add("show"); }
    void OnShowComplete() override { rec->Add("shown"); }
    void OnClose() override { rec->Add("close"); }
};

TEST_F(UIAnimatorTest, PopUpPlaysItsHideStateThenRunsTheClosedCallbackOnceAndGoes) {
    UIAnimationState hide;
    hide.name = "Hide";
    hide.scale = {{0.0f, Vector3(1, 1, 1)}, {0.5f, Vector3(0, 0, 0)}};
    animator->AddState(hide);
    auto* popUp = object->AddComponent<TestPopUp>();
    popUp->rec = &rec;
    popUp->SetAnimationStates("", "Hide");
    auto handle = engine::Handle<engine::GameObject>(object);
    popUp->Show([&] { rec.Add("closed"); });
    EXPECT_EQ(rec.events, (std::vector<std::string>{"show", "shown"}));
    popUp->Close();
    // A second Close during the hide state must add neither another "close" nor another callback.
    popUp->Close();
    EXPECT_EQ(rec.Count("closed"), 0u);
    EXPECT_TRUE(popUp->IsClosing());
    Step(40);
    EXPECT_EQ(rec.events, (std::vector<std::string>{"show", "shown", "close", "closed"}));
    EXPECT_FALSE(handle);
}

}  // namespace
