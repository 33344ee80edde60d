// AnimatorHelper: playing states by name and calling back once when they end.
#include "util/animation/animator_helper.h"

#include <gtest/gtest.h>

#include "platform/anim/animator_controller_builder.h"
#include "platform/core/asset_builder.h"
#include "platform/core/log.h"
#include "platform/core/resources.h"
#include "support/invariants.h"
#include "support/world_fixture.h"
#include "util/animation/animation_registration.h"

using ZBGameplay::AnimatorHelper;

namespace {

// One step moves a 0.5 s clip by 0.2 of its length and a 1 s clip by 0.1, so a 0.5 s state ends on
// the fifth step.
constexpr float kDt = 0.1f;

// Base layer: Idle (default, loop 1 s), A (loop 0.5 s), B (once, 0.5 s), C (loop 1 s),
// Zero (a clip of no length), Empty (no clip); A goes to C on the trigger "Go".
// Layer "Upper": Rest (default, loop 1 s), Wave (once, 0.5 s).
std::shared_ptr<const engine::AnimatorController> TestController() {
    return engine::AnimatorControllerBuilder("HelperTest")
        .Trigger("Go")
        .Bool("Lit")
        .State("Idle", 1.0f, true)
        .State("A", 0.5f, true)
        .State("B", 0.5f)
        .State("C", 1.0f, true)
        .State("Zero", 0.0f)
        .EmptyState("Empty")
        .Transition("A", "C")
        .When("Go", engine::AnimatorConditionMode::If)
        .Layer("Upper")
        .State("Rest", 1.0f, true)
        .State("Wave", 0.5f)
        .Build();
}

// Holds one object with an Animator and the AnimatorHelper that plays states on it. Tests ask the
// helper for a state, step the world, and compare the animator's own state with the helper's
// per-layer records and its list of watched layers.
class AnimatorHelperTest : public testing_support::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        // The echo setting is shared by the whole process, so TearDown has to switch it back on
        // for later tests.
        engine::Log::SetEcho(false);
        object = Make("Button");
        // The animator first: the helper finds it on creation, and it ticks before the helper.
        animator = object->AddComponent<engine::Animator>();
        animator->SetController(TestController());
        helper = object->AddComponent<AnimatorHelper>();
        // "NotInAnimator" is listed although the controller has no such state, and "Wave" exists
        // only on layer 1; the refused-play cases need both.
        helper->SetStates({"Idle", "A", "B", "C", "Zero", "Empty", "Wave", "NotInAnimator"});
    }
    void TearDown() override {
        WorldFixture::TearDown();
        engine::Log::SetEcho(true);
    }

    // A fresh world and object, for loops over cases.
    void Restart() {
        TearDown();
        SetUp();
    }
    // The callback keeps a reference, so the counter must live for as long as the helper may still
    // call it.
    std::function<void()> Count(int& counter) {
        return [&counter] { ++counter; };
    }
    // A layer is in m_activeKeys while the helper still waits for its state to end. The record in
    // m_animatorLayerDatas stays after that.
    bool Watched(int layer) const {
        return std::find(helper->m_activeKeys.begin(), helper->m_activeKeys.end(), layer) != helper->m_activeKeys.end();
    }

    engine::GameObject* object = nullptr;
    engine::Animator* animator = nullptr;
    AnimatorHelper* helper = nullptr;
};

TEST_F(AnimatorHelperTest, FindsTheAnimatorOnItsObject) { EXPECT_EQ(helper->GetAnimator(), animator); }

TEST_F(AnimatorHelperTest, LoopingStateCallsBackOnceWhenItFirstReachesTheEnd) {
    int calls = 0;
    helper->Play("A", Count(calls));
    int frame = 0;
    // The check sits before each step, so it covers each moment below 1; the frame limit ends the
    // loop if the state never gets there.
    while (helper->GetCurrentStateNormalisedTime(0) < 1.0f && frame < 100) {
        EXPECT_EQ(calls, 0) << "called back at normalised time " << helper->GetCurrentStateNormalisedTime(0);
        Step(1, kDt);
        ++frame;
    }
    EXPECT_EQ(calls, 1) << "the callback comes on the frame the first pass ends";
    Step(30, kDt);  // six more passes of the loop
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(Watched(0));
    EXPECT_EQ(helper->GetCurrentStateName(0), "A");
}

TEST_F(AnimatorHelperTest, OneShotCallsBackAtItsEndWithTheRecordFinished) {
    int calls = 0;
    helper->Play("B", Count(calls));
    Step(1, kDt);
    const auto& record = helper->m_animatorLayerDatas.at(0);
    EXPECT_TRUE(record.animationStarted);
    // A requested state waits in nextAnimationState and becomes activeAnimationState once the
    // animator has taken it, here after one step.
    EXPECT_FALSE(record.nextAnimationState.has_value());
    EXPECT_EQ(record.activeAnimationState->animationName, "B");
    Step(3, kDt);
    EXPECT_EQ(calls, 0);
    Step(1, kDt);  // 0.5 s: the end of B
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(helper->m_animatorLayerDatas.at(0).animationFinished);
    // The record remains after the end, but its callback is cleared, so it cannot run a second
    // time.
    EXPECT_FALSE(helper->m_animatorLayerDatas.at(0).animationCompleteCallback);
}

TEST_F(AnimatorHelperTest, LaterPlayOnALayerDropsTheEarlierCallback) {
    struct Case {
        const char* label;
        int framesBetween;  // 0: B is asked for before A has started
    };
    for (const Case c : {Case{"before A starts", 0}, Case{"while A runs", 2}}) {
        int a = 0, b = 0;
        helper->Play("A", Count(a));
        Step(c.framesBetween, kDt);
        helper->Play("B", Count(b));
        // Two seconds, far longer than either 0.5 s clip, so a kept callback for A would have been
        // counted by now.
        Step(20, kDt);
        EXPECT_EQ(a, 0) << c.label;
        EXPECT_EQ(b, 1) << c.label;
    }
}

TEST_F(AnimatorHelperTest, AnimatorTransitionWithoutPlayEndsTheRunningState) {
    int calls = 0;
    helper->Play("A", Count(calls));
    Step(2, kDt);
    ASSERT_EQ(helper->GetCurrentStateName(0), "A");
    // A is only at 0.4 and would reach 0.6 on the next step, so the callback below can come only
    // from the change of state, not from the end of the clip.
    animator->SetTrigger("Go");
    Step(1, kDt);
    EXPECT_EQ(animator->GetCurrentStateName(0), "C");
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(Watched(0));
    // Kept to show that five more steps leave the record's time untouched.
    const float seen = helper->m_animatorLayerDatas.at(0).currentlClipTime;
    Step(5, kDt);
    EXPECT_EQ(calls, 1);
    EXPECT_FLOAT_EQ(helper->m_animatorLayerDatas.at(0).currentlClipTime, seen) << "the layer is no longer watched";
}

TEST_F(AnimatorHelperTest, CheckIsPlayingFirstLeavesTheCurrentStateAlone) {
    helper->Play("C");
    Step(3, kDt);
    int calls = 0;
    // The last argument asks the helper to check the current state first. C is already playing, so
    // the call is ignored along with its callback.
    helper->Play("C", Count(calls), 0.0f, true);
    Step(1, kDt);
    // Four steps of 0.1 without a break; a restart at the fourth would read 0.1.
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.4f, 1e-4f) << "C was restarted";
    Step(20, kDt);
    EXPECT_EQ(calls, 0);

    int other = 0;
    helper->Play("B", Count(other), 0.0f, true);  // not the current state: it plays
    Step(10, kDt);
    EXPECT_EQ(other, 1);
}

TEST_F(AnimatorHelperTest, ClipOfNoLengthFinishesOnTheFirstFrameAfterItStarts) {
    // With time standing still only the clip's length can end the state.
    world->time().timeScale = 0.0f;
    int calls = 0;
    helper->Play("Zero", Count(calls));
    // The first step only starts the state. The end is noticed on the second, even though no time
    // has passed.
    Step(1, kDt);
    EXPECT_TRUE(helper->m_animatorLayerDatas.at(0).animationStarted);
    EXPECT_EQ(calls, 0);
    Step(1, kDt);
    EXPECT_EQ(calls, 1);

    int empty = 0;  // no clip at all is not a clip of no length
    helper->Play("Empty", Count(empty));
    // Without a clip there is no zero length to end on, so the state waits for as long as time
    // stands still.
    Step(5, kDt);
    EXPECT_EQ(empty, 0);
    world->time().timeScale = 1.0f;
    Step(1, kDt);
    EXPECT_EQ(empty, 1) << "a state with no clip has played through once time passes";
}

TEST_F(AnimatorHelperTest, PlayDoesNothingWhenItCannot) {
    struct Case {
        const char* label;
        std::function<void()> arrange;
        const char* state;
        int layer;
    };
    const Case cases[] = {
        {"disabled animator", [&] { animator->SetEnabled(false); }, "B", 0},
        {"inactive object",
         [&] {
             // An enabled animator on an active object: only the helper's object is off.
             auto* elsewhere = Make("Elsewhere")->AddComponent<engine::Animator>();
             elsewhere->SetController(TestController());
             // Disabling the helper also switches off the animator it holds. That is why this one
             // is enabled again after the object goes inactive, leaving the inactive object as the
             // only reason to refuse.
             helper->SetAnimator(elsewhere);
             object->SetActive(false);
             elsewhere->SetEnabled(true);
         },
         "B", 0},
        {"name not in the list", [] {}, "Throw", 0},
        {"name not in the animator", [] {}, "NotInAnimator", 0},
        {"state on another layer", [] {}, "Wave", 0},
    };
    for (const auto& c : cases) {
        // Each case needs a helper without records, as the checks expect empty containers. The
        // arrange functions capture the fixture, so they act on the objects made here.
        Restart();
        c.arrange();
        int calls = 0;
        helper->Play(c.state, Count(calls), 0.0f, false, 0.0f, c.layer);
        // A refused Play leaves no record and watches no layer.
        EXPECT_TRUE(helper->m_animatorLayerDatas.empty()) << c.label;
        EXPECT_TRUE(helper->m_activeKeys.empty()) << c.label;
        // Puts back what the case switched off and runs on, to show that a refused request is
        // dropped and not kept for later.
        object->SetActive(true);
        animator->SetEnabled(true);
        Step(20, kDt);
        EXPECT_EQ(calls, 0) << c.label;
    }
}

TEST_F(AnimatorHelperTest, WithoutAnAnimatorPlayIsReportedAndForwardingIsSilent) {
    testing_support::ExpectLoggedErrors();
    // The object has no Animator, so the helper finds none when it is created.
    auto* lone = Make("Lone")->AddComponent<AnimatorHelper>();
    lone->SetStates({"A"});
    int calls = 0;
    lone->Play("A", Count(calls));
    lone->SetBool("Lit", true);
    lone->SetTrigger("Go");
    lone->SetAnimatorSpeed(2.0f);
    lone->StopAnimator();
    Step(5, kDt);
    EXPECT_EQ(calls, 0);
    EXPECT_FLOAT_EQ(lone->GetCurrentStateNormalisedTime(0), 0.0f);
    // One error for the whole sequence: Play reports the missing animator, while the four
    // forwarding calls and the time query log nothing. The message carries the object's name.
    ASSERT_EQ(engine::Log::Errors().size(), 1u);
    EXPECT_NE(engine::Log::Errors()[0].find("[Lone]"), std::string::npos) << engine::Log::Errors()[0];
}

TEST_F(AnimatorHelperTest, ParametersAndSpeedAreForwarded) {
    helper->SetBool("Lit", true);
    helper->SetTrigger("Go");
    helper->SetAnimatorSpeed(0.5f);
    EXPECT_TRUE(animator->GetBool("Lit"));
    // A trigger can be read like a bool while it is set. Only A has a transition on it, and the
    // animator is in Idle.
    EXPECT_TRUE(animator->GetBool("Go"));
    EXPECT_FLOAT_EQ(animator->speed(), 0.5f);
    helper->StopAnimator();
    EXPECT_FALSE(animator->enabled());
}

TEST_F(AnimatorHelperTest, LayersFinishingTogetherAreAllCalledBack) {
    int base = 0, upper = 0;
    helper->Play("B", Count(base), 0.0f, false, 0.0f, 0);
    helper->Play("Wave", Count(upper), 0.0f, false, 0.0f, 1);
    Step(5, kDt);  // both last 0.5 s
    EXPECT_EQ(base, 1);
    EXPECT_EQ(upper, 1);
    // Both layers leave the watch list in the same frame, so removing one must not skip the other.
    EXPECT_TRUE(helper->m_activeKeys.empty());
    EXPECT_EQ(animator->GetCurrentStateName(1), "Wave");
}

TEST_F(AnimatorHelperTest, CallbackMayPlayTheNextStateOnTheSameLayer) {
    int first = 0, second = 0;
    helper->Play("B", [&] {
        ++first;
        // Asks for C while B's completion is still being handled, so cleaning up after B must not
        // remove the new request or its callback.
        helper->Play("C", Count(second));
    });
    Step(5, kDt);
    EXPECT_EQ(first, 1);
    // Layer 0 is watched again, now for C.
    EXPECT_TRUE(Watched(0));
    // C needs ten frames for its 1 s, and two more allow for the hand-over.
    Step(12, kDt);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
}

TEST_F(AnimatorHelperTest, CrossFadeStartsTheStateWhenTheAnimatorHandsOver) {
    int calls = 0;
    helper->Play("C", Count(calls), 0.0f, false, 0.5f);  // half of Idle's 1 s
    Step(4, kDt);
    // 0.4 s into a 0.5 s cross-fade Idle is still the current state, so C stays in the record as
    // the next one.
    EXPECT_TRUE(animator->IsInTransition(0));
    EXPECT_TRUE(helper->m_animatorLayerDatas.at(0).nextAnimationState.has_value());
    Step(2, kDt);
    EXPECT_EQ(helper->GetCurrentStateName(0), "C");
    EXPECT_EQ(calls, 0);
    Step(5, kDt);  // C reaches 1 one second after the cross-fade began
    EXPECT_EQ(calls, 1);
}

TEST_F(AnimatorHelperTest, ReEnablingResumesTheRememberedStateAndKeepsItsCallback) {
    int calls = 0;
    helper->Play("B", Count(calls));
    Step(2, kDt);  // B at 0.4
    object->SetActive(false);
    EXPECT_FALSE(animator->enabled()) << "the helper switches its animator off when disabled";
    // No progress is made while the object is inactive: B has to continue from 0.4.
    Step(3, kDt);
    object->SetActive(true);
    EXPECT_TRUE(animator->enabled());
    Step(1, kDt);
    EXPECT_EQ(animator->GetCurrentStateName(0), "B");
    // 0.4 from before the pause plus one step of 0.2. A restart would give 0.2.
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.6f, 1e-4f);
    // From 0.6 to 1, so B ends after five active steps in all, as it would without the pause.
    Step(2, kDt);
    EXPECT_EQ(calls, 1);
}

TEST_F(AnimatorHelperTest, PendingStateResumesFromItsOwnStartTime) {
    helper->Play("C");
    Step(7, kDt);  // C at 0.7
    // The start time is a fraction of the clip, not seconds.
    helper->Play("B", nullptr, 0.2f);
    object->SetActive(false);  // before the animator has taken the request
    object->SetActive(true);
    Step(1, kDt);
    EXPECT_EQ(animator->GetCurrentStateName(0), "B");
    // The pending B starts at its own 0.2 and gains 0.2 in one step. Starting from C's 0.7 would
    // give 0.9.
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.4f, 1e-4f);
}

TEST_F(AnimatorHelperTest, EnableOptionsControlTheAnimatorAndTheResume) {
    struct Case {
        bool continueOnEnable;
        bool turnOnAnimator;
        const char* stateAfter;
        bool animatorOn;
    };
    // Without continuing, the animator is back in its default state, Idle. Without turning it on,
    // it stays off after the helper's disable, so the state is not compared.
    for (const Case c : {Case{true, true, "C", true}, Case{false, true, "Idle", true}, Case{true, false, "C", false}}) {
        Restart();
        helper->m_continueAnimationOnEnable = c.continueOnEnable;
        helper->m_turnOnAnimatorOnEnable = c.turnOnAnimator;
        helper->Play("C");
        Step(3, kDt);
        object->SetActive(false);
        object->SetActive(true);
        Step(1, kDt);
        EXPECT_EQ(animator->enabled(), c.animatorOn);
        if (c.animatorOn) {
            EXPECT_EQ(animator->GetCurrentStateName(0), c.stateAfter) << c.continueOnEnable;
        }
    }
}

TEST_F(AnimatorHelperTest, StateListLookupsAndRenames) {
    testing_support::ExpectLoggedErrors();
    EXPECT_TRUE(helper->HasAnimationStateWithName("B"));
    EXPECT_FALSE(helper->HasAnimationStateWithName("b"));
    auto* b = helper->GetAnimStateFromAnimationNameHash(engine::Animator::StringToHash("B"));
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->ToString(), "B");
    EXPECT_EQ(helper->GetAnimStateFromAnimationName("B"), b);
    EXPECT_EQ(helper->GetAnimStateFromAnimationName("Nope"), nullptr);

    helper->ChangeAnimaState(2, "Wave");
    EXPECT_EQ(helper->AnimStates()[2].animationNameHash, -1) << "the hash is recomputed on next use";
    // This lookup also recomputes the reset hash of the renamed entry, so it has to come before
    // the next check.
    EXPECT_EQ(helper->GetAnimStateFromAnimationNameHash(engine::Animator::StringToHash("B")), nullptr);
    EXPECT_EQ(helper->AnimStates()[2].animationNameHash, engine::Animator::StringToHash("Wave"));

    // An index past the end of the list is reported with one error.
    helper->ChangeAnimaState(99, "X");
    EXPECT_EQ(engine::Log::Errors().size(), 1u);
    EXPECT_TRUE(helper->GetAnimationList().empty());
}

TEST_F(AnimatorHelperTest, ReplacingTheListDoesNotDisturbARunningRecord) {
    int calls = 0;
    helper->Play("B", Count(calls));
    Step(1, kDt);
    // B is no longer listed while it runs. Its record must go on without the list for the callback
    // and the name to be right.
    helper->SetStates({"Idle"});
    Step(4, kDt);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(helper->GetCurrentStateName(0), "B");
}

// Runs without the fixture, so it clears the shared error log, registers the components and makes
// its world itself.
TEST(AnimatorHelperAssetTest, TemplateWiresAnimatorAndStates) {
    engine::Log::ClearErrors();
    RegisterAnimationComponents();
    engine::Resources::SetRoot(std::string(AISLEMOB_TEST_DATA_DIR) + "/anim");
    engine::World world(7);
    std::string error;
    engine::GameObject* go = engine::AssetBuilder::InstantiateTemplate(world, "Prefabs/CashStack", nullptr, error);
    // The resource root is shared by the process. It is put back before the first assertion,
    // because a failed ASSERT leaves the test at once.
    engine::Resources::SetRoot(AISLEMOB_SOURCE_ASSET_DIR);
    ASSERT_NE(go, nullptr) << error;
    auto* helper = go->GetComponent<AnimatorHelper>();
    ASSERT_NE(helper, nullptr);
    EXPECT_EQ(helper->GetAnimator(), go->GetComponent<engine::Animator>());
    EXPECT_FALSE(helper->m_continueAnimationOnEnable);
    ASSERT_EQ(helper->AnimStates().size(), 2u);
    EXPECT_EQ(helper->AnimStates()[0].animationName, "Pulse2");
    EXPECT_EQ(helper->AnimStates()[1].animationName, "Drive");

    int calls = 0;
    helper->Play("Drive", [&] { ++calls; });
    // 25 steps make 2.5 s, past the end of the clip.
    for (int i = 0; i < 25; ++i) world.Step(kDt);  // Drive lasts 2 s
    EXPECT_EQ(calls, 1);
}

}  // namespace
