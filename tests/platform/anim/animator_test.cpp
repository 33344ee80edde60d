// The Animator's run-time behaviour: parameters, transitions, exit times, cross-fades,
// normalised time, requests and its per-frame tick.
#include "platform/anim/animator.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/anim/animator_controller_builder.h"
#include "platform/core/log.h"
#include "support/invariants.h"
#include "support/world_fixture.h"

using engine::AnimatorConditionMode;
using engine::AnimatorControllerBuilder;

namespace {

// The tests build small controllers in code and call Update directly with chosen time steps, so
// each expected time can be worked out by hand. Only the last group goes through Step, because it
// checks what the world's own tick passes on. State names and normalised times are read through
// the two short helpers. Unless an error is part of the test, the log is expected to stay empty,
// and its echo is off meanwhile.
class AnimatorTest : public testing_support::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        engine::Log::SetEcho(false);
    }
    void TearDown() override {
        WorldFixture::TearDown();
        engine::Log::SetEcho(true);
    }

    // Builds the controller and puts it on an Animator of a new object called "Animated", a name
    // that the error tests look for. EXPECT is used because the fatal ASSERT macros only work in
    // functions that return void, so after a failed build the caller still gets an animator,
    // without a controller.
    engine::Animator* MakeAnimator(const AnimatorControllerBuilder& builder) {
        std::string error;
        auto controller = builder.Build(&error);
        EXPECT_NE(controller, nullptr) << error;
        auto* animator = Make("Animated")->AddComponent<engine::Animator>();
        animator->SetController(controller);
        return animator;
    }
    static std::string Current(const engine::Animator& a, int layer = 0) { return a.GetCurrentStateName(layer); }
    // Normalised time counts in lengths of the state: 1 is one full pass, and it goes on growing
    // after that. Halfway through a 2 s state it is 0.5.
    static float Time(const engine::Animator& a, int layer = 0) {
        return a.GetCurrentAnimatorStateInfo(layer).normalizedTime;
    }
};

// ---- hashing ------------------------------------------------------------------------

TEST_F(AnimatorTest, StringToHashIsFixedAcrossRuns) {
    // FNV-1a constants: a change of algorithm would break stored hashes.
    static_assert(engine::Animator::StringToHash("") == static_cast<int>(2166136261u));
    // The hash is computed as unsigned and handed out as int, so values above 0x7fffffff such as
    // this one come out negative. The comparison therefore casts as well.
    EXPECT_EQ(engine::Animator::StringToHash("a"), static_cast<int>(0xe40c292cu));
    EXPECT_EQ(engine::Animator::StringToHash("foobar"), static_cast<int>(0xbf9cf968u));
    EXPECT_NE(engine::Animator::StringToHash("Idle"), engine::Animator::StringToHash("idle"));
}

// Layer() comes before any state here, so it names the first layer instead of adding a second.
// That is why Upper has index 0 and "Base Layer" does not match.
TEST_F(AnimatorTest, StateInfoNamesStateByShortAndFullPath) {
    auto* a = MakeAnimator(AnimatorControllerBuilder().Layer("Upper").State("Wave", 1.0f));
    auto info = a->GetCurrentAnimatorStateInfo(0);
    EXPECT_TRUE(info.IsName("Wave"));
    EXPECT_TRUE(info.IsName("Upper.Wave"));
    EXPECT_FALSE(info.IsName("Base Layer.Wave"));
    EXPECT_EQ(info.shortNameHash, engine::Animator::StringToHash("Wave"));
    EXPECT_EQ(info.fullPathHash, engine::Animator::StringToHash("Upper.Wave"));
    EXPECT_TRUE(a->HasState(0, engine::Animator::StringToHash("Upper.Wave")));
}

// ---- parameters ---------------------------------------------------------------------

TEST_F(AnimatorTest, ParametersStartAtDefaultsAndReadBackByNameOrHash) {
    auto* a = MakeAnimator(AnimatorControllerBuilder()
                               .Bool("Run", true)
                               .Int("Count", 4)
                               .Float("Blend", 0.25f)
                               .Trigger("Jump")
                               .State("Idle", 1.0f));
    EXPECT_TRUE(a->GetBool("Run"));
    EXPECT_EQ(a->GetInteger("Count"), 4);
    EXPECT_FLOAT_EQ(a->GetFloat("Blend"), 0.25f);
    // GetBool also reads triggers; a trigger that has not been set is false.
    EXPECT_FALSE(a->GetBool("Jump"));

    // Parameters are written by hash and read by name here, and the other way round for Count, so
    // both ways must reach the same value.
    a->SetBool(engine::Animator::StringToHash("Run"), false);
    a->SetInteger("Count", -2);
    a->SetFloat(engine::Animator::StringToHash("Blend"), 0.75f);
    a->SetTrigger("Jump");
    EXPECT_FALSE(a->GetBool("Run"));
    EXPECT_EQ(a->GetInteger(engine::Animator::StringToHash("Count")), -2);
    EXPECT_FLOAT_EQ(a->GetFloat("Blend"), 0.75f);
    EXPECT_TRUE(a->GetBool("Jump"));
    a->ResetTrigger("Jump");
    EXPECT_FALSE(a->GetBool("Jump"));
}

TEST_F(AnimatorTest, UnknownOrMistypedParameterIsReportedOnceAndChangesNothing) {
    testing_support::ExpectLoggedErrors();
    auto* a = MakeAnimator(AnimatorControllerBuilder().Float("Blend", 0.5f).State("Idle", 1.0f));
    // Code that runs each frame would repeat such a mistake each frame, so the same unknown name
    // is reported only the first time.
    for (int i = 0; i < 3; ++i) a->SetBool("Missing", true);
    ASSERT_EQ(engine::Log::Errors().size(), 1u);
    EXPECT_NE(engine::Log::Errors()[0].find("Missing"), std::string::npos) << engine::Log::Errors()[0];
    EXPECT_NE(engine::Log::Errors()[0].find("Animated"), std::string::npos) << engine::Log::Errors()[0];

    // A value of the wrong type is not converted: the float keeps 0.5. It counts as a different
    // mistake from the missing name, so it gets an error of its own.
    a->SetInteger("Blend", 3);
    EXPECT_FLOAT_EQ(a->GetFloat("Blend"), 0.5f);
    ASSERT_EQ(engine::Log::Errors().size(), 2u);
    EXPECT_NE(engine::Log::Errors()[1].find("is a Float"), std::string::npos) << engine::Log::Errors()[1];
}

// A transition without a duration switches within the update that takes it. The trigger is cleared
// at that moment, not when the new state ends.
TEST_F(AnimatorTest, TriggerIsConsumedByTheTransitionThatUsesIt) {
    auto* a = MakeAnimator(AnimatorControllerBuilder()
                               .Trigger("Jump")
                               .State("Idle", 1.0f, true)
                               .State("Jump", 0.5f)
                               .Transition("Idle", "Jump")
                               .When("Jump", AnimatorConditionMode::If)
                               .Transition("Jump", "Idle")
                               .ExitTime(1.0f));
    a->SetTrigger("Jump");
    a->Update(0.1f);
    EXPECT_EQ(Current(*a), "Jump");
    EXPECT_FALSE(a->GetBool("Jump"));
    // Jump was entered at time 0 and lasts 0.5 s, so this step brings it exactly to its exit time
    // of 1.
    a->Update(0.5f);  // the jump ends and goes back to idle
    EXPECT_EQ(Current(*a), "Idle");
    // One more second covers a full pass of Idle, which gives a trigger that was still set ten
    // chances to fire again.
    for (int i = 0; i < 10; ++i) a->Update(0.1f);
    EXPECT_EQ(Current(*a), "Idle") << "a consumed trigger fired a second time";
}

// Both conditions of the transition must hold. While Grounded is false the trigger stays set, so
// the jump happens later without a second SetTrigger.
TEST_F(AnimatorTest, TriggerWaitsWhileItsTransitionIsBlocked) {
    auto* a = MakeAnimator(AnimatorControllerBuilder()
                               .Trigger("Jump")
                               .Bool("Grounded")
                               .State("Idle", 1.0f, true)
                               .State("Jump", 0.5f)
                               .Transition("Idle", "Jump")
                               .When("Jump", AnimatorConditionMode::If)
                               .When("Grounded", AnimatorConditionMode::If));
    a->SetTrigger("Jump");
    a->Update(0.1f);
    EXPECT_EQ(Current(*a), "Idle");
    EXPECT_TRUE(a->GetBool("Jump")) << "a trigger is only consumed by a transition that is taken";
    a->SetBool("Grounded", true);
    a->Update(0.1f);
    EXPECT_EQ(Current(*a), "Jump");
    EXPECT_FALSE(a->GetBool("Jump"));
}

// ---- transitions by condition -------------------------------------------------------

struct ConditionCase {
    // Becomes the last part of the test's name, so it has to be unique and may hold only letters
    // and digits.
    const char* label;
    engine::AnimatorParameterType type;
    AnimatorConditionMode mode;
    // Always stored as a float, also for int parameters. If and IfNot do not compare with it, so
    // the bool cases leave it at 0.
    float threshold;
    float value;  // for bools: 0 or 1
    bool fires;
};

class AnimatorConditionTest : public AnimatorTest, public ::testing::WithParamInterface<ConditionCase> {};

// Builds two states joined by a single condition on P, sets P and updates once. The transition has
// no duration, so the current state alone tells whether it fired.
TEST_P(AnimatorConditionTest, TransitionFiresExactlyWhenTheConditionHolds) {
    const ConditionCase& c = GetParam();
    AnimatorControllerBuilder b;
    using PT = engine::AnimatorParameterType;
    // Declares P with the type under test; exactly one of the three lines applies. The setter
    // below has to match, since a mistyped write is refused.
    if (c.type == PT::Bool) b.Bool("P");
    if (c.type == PT::Int) b.Int("P");
    if (c.type == PT::Float) b.Float("P");
    b.State("Idle", 1.0f, true).State("Target", 1.0f, true).Transition("Idle", "Target").When("P", c.mode, c.threshold);
    auto* a = MakeAnimator(b);
    if (c.type == PT::Bool) a->SetBool("P", c.value != 0.0f);
    // The int cases use whole numbers, so the cast loses nothing.
    if (c.type == PT::Int) a->SetInteger("P", static_cast<int>(c.value));
    if (c.type == PT::Float) a->SetFloat("P", c.value);
    a->Update(0.1f);
    EXPECT_EQ(Current(*a), c.fires ? "Target" : "Idle");
}

using PT = engine::AnimatorParameterType;
using CM = AnimatorConditionMode;
// Greater and Less are tried at the threshold as well as beside it, which shows that both are
// strict: with threshold 2, the value 3 is greater and 2 is not. The float cases can test equality
// because 0.5 is exact in binary.
INSTANTIATE_TEST_SUITE_P(
    Modes, AnimatorConditionTest,
    ::testing::Values(ConditionCase{"BoolIfTrue", PT::Bool, CM::If, 0, 1, true},
                      ConditionCase{"BoolIfFalse", PT::Bool, CM::If, 0, 0, false},
                      ConditionCase{"BoolIfNotFalse", PT::Bool, CM::IfNot, 0, 0, true},
                      ConditionCase{"BoolIfNotTrue", PT::Bool, CM::IfNot, 0, 1, false},
                      ConditionCase{"IntGreaterAbove", PT::Int, CM::Greater, 2, 3, true},
                      ConditionCase{"IntGreaterEqual", PT::Int, CM::Greater, 2, 2, false},
                      ConditionCase{"IntLessBelow", PT::Int, CM::Less, 2, 1, true},
                      ConditionCase{"IntLessEqual", PT::Int, CM::Less, 2, 2, false},
                      ConditionCase{"IntEqualsSame", PT::Int, CM::Equals, 2, 2, true},
                      ConditionCase{"IntEqualsOther", PT::Int, CM::Equals, 2, 3, false},
                      ConditionCase{"IntNotEqualOther", PT::Int, CM::NotEqual, 2, 3, true},
                      ConditionCase{"IntNotEqualSame", PT::Int, CM::NotEqual, 2, 2, false},
                      ConditionCase{"FloatGreaterJustAbove", PT::Float, CM::Greater, 0.5f, 0.51f, true},
                      ConditionCase{"FloatGreaterEqual", PT::Float, CM::Greater, 0.5f, 0.5f, false},
                      ConditionCase{"FloatLessJustBelow", PT::Float, CM::Less, 0.5f, 0.49f, true},
                      ConditionCase{"FloatLessEqual", PT::Float, CM::Less, 0.5f, 0.5f, false},
                      ConditionCase{"FloatEqualsSame", PT::Float, CM::Equals, 0.5f, 0.5f, true},
                      ConditionCase{"FloatNotEqualSame", PT::Float, CM::NotEqual, 0.5f, 0.5f, false}),
    [](const ::testing::TestParamInfo<ConditionCase>& param_info) { return std::string(param_info.param.label); });

// With only B set, neither transition holds. Once A is set too, both do, and the order in which
// they were added decides. Swapping the two in the builder would lead to OnlyA.
TEST_F(AnimatorTest, AllConditionsMustHoldAndTheFirstMatchingTransitionWins) {
    auto* a = MakeAnimator(AnimatorControllerBuilder()
                               .Bool("A")
                               .Bool("B")
                               .State("Idle", 1.0f, true)
                               .State("Both", 1.0f, true)
                               .State("OnlyA", 1.0f, true)
                               .Transition("Idle", "Both")
                               .When("A", CM::If)
                               .When("B", CM::If)
                               .Transition("Idle", "OnlyA")
                               .When("A", CM::If));
    a->SetBool("B", true);
    a->Update(0.1f);
    EXPECT_EQ(Current(*a), "Idle");
    a->SetBool("A", true);
    a->Update(0.1f);
    EXPECT_EQ(Current(*a), "Both");
}

// The same bool satisfies Idle's own transition to Run and the any-state transition to Fallen, so
// the first update shows which kind is tried first.
TEST_F(AnimatorTest, AnyStateTransitionsComeFirstAndSkipTheirOwnTarget) {
    auto* a = MakeAnimator(AnimatorControllerBuilder()
                               .Bool("Fall")
                               .State("Idle", 1.0f, true)
                               .State("Run", 1.0f, true)
                               .State("Fallen", 1.0f, true)
                               .Transition("Idle", "Run")
                               .When("Fall", CM::If)
                               .AnyStateTransition("Fallen")
                               .When("Fall", CM::If));
    a->SetBool("Fall", true);
    a->Update(0.1f);
    EXPECT_EQ(Current(*a), "Fallen");
    // Fallen was entered at time 0 by the first update, so two more make 0.2. The bool is still
    // set, and a restart in each update would keep the time at 0.
    a->Update(0.1f);
    a->Update(0.1f);
    EXPECT_NEAR(Time(*a), 0.2f, 1e-5f) << "an any-state transition must not restart its own target";
}

// Without permission to target itself, the state would have reached 0.6 after these two updates.
// The restart puts it at 0: the frame's time goes to the state being left, not to the one being
// entered.
TEST_F(AnimatorTest, AnyStateTransitionToSelfRestartsWhenAllowed) {
    auto* a = MakeAnimator(AnimatorControllerBuilder()
                               .Trigger("Hit")
                               .State("Flinch", 1.0f)
                               .AnyStateTransition("Flinch")
                               .When("Hit", CM::If)
                               .CanTransitionToSelf());
    a->Update(0.5f);
    a->SetTrigger("Hit");
    a->Update(0.1f);
    EXPECT_EQ(Current(*a), "Flinch");
    EXPECT_NEAR(Time(*a), 0.0f, 1e-6f);
}

// ---- exit time ----------------------------------------------------------------------

struct ExitCase {
    // Used as the test's name suffix, so letters and digits only.
    const char* label;
    bool loop;
    // In lengths of the clip. The clip lasts 1 s, so the number can also be read as seconds.
    float exitTime;
    float setBoolAt;  // seconds into the state; negative: the bool is set from the start
    float switchAt;   // first frame end (seconds) at which the state has left; negative: never in 5 s
};

class AnimatorExitTimeTest : public AnimatorTest, public ::testing::WithParamInterface<ExitCase> {};

// Plays in frames of 0.1 s and notes the end of the first frame in which Next is current. An exit
// time that falls inside a frame is therefore seen at that frame's end: 0.75 gives 0.8.
TEST_P(AnimatorExitTimeTest, LeavesAtTheExitTime) {
    const ExitCase& c = GetParam();
    auto* a = MakeAnimator(AnimatorControllerBuilder()
                               .Bool("Go")
                               .State("Clip", 1.0f, c.loop)
                               .State("Next", 1.0f, true)
                               .Transition("Clip", "Next")
                               .ExitTime(c.exitTime)
                               .When("Go", CM::If));
    float left = -1.0f;
    const float dt = 0.1f;
    // 50 frames of 0.1 s are the 5 s after which a case counts as never leaving.
    for (int frame = 1; frame <= 50 && left < 0.0f; ++frame) {
        const float now = static_cast<float>(frame) * dt;
        // now - dt is the start of this frame, so the bool is set before the first update that
        // begins at or after setBoolAt. With 2.0 that is frame 21, which ends at 2.1. The small
        // tolerance keeps rounding in the product from delaying it by a frame.
        if (c.setBoolAt < 0.0f || now - dt >= c.setBoolAt - 1e-4f) a->SetBool("Go", true);
        a->Update(dt);
        if (Current(*a) == "Next") left = now;
    }
    // left keeps its starting value of -1 when Next was never reached.
    if (c.switchAt < 0.0f) {
        EXPECT_LT(left, 0.0f);
    } else {
        EXPECT_NEAR(left, c.switchAt, 1e-3f);
    }
}

// In the waiting loop case the bool comes at 0.7, after the exit at 0.5 has gone by, so the next
// chance is 0.5 into the second pass, at 1.5. In the missed case it comes at 1.6, after the only
// exit at 1.5, and the clip loops on for the rest of the 5 s.
INSTANTIATE_TEST_SUITE_P(
    Cases, AnimatorExitTimeTest,
    ::testing::Values(
        // A one-shot clip leaves at its exit time, or as soon as the condition comes after it.
        ExitCase{"OneShotAtExit", false, 0.75f, -1.0f, 0.8f}, ExitCase{"OneShotLateCondition", false, 0.5f, 2.0f, 2.1f},
        // A loop offers an exit below 1 on every pass: a late condition waits for the next pass.
        ExitCase{"LoopFirstPass", true, 0.5f, -1.0f, 0.5f},
        ExitCase{"LoopLateConditionWaitsForNextPass", true, 0.5f, 0.7f, 1.5f},
        // An exit of 1 or more on a loop is offered once only.
        ExitCase{"LoopLateExitOnce", true, 1.5f, -1.0f, 1.5f}, ExitCase{"LoopLateExitMissed", true, 1.5f, 1.6f, -1.0f}),
    [](const ::testing::TestParamInfo<ExitCase>& param_info) { return std::string(param_info.param.label); });

// ---- cross-fades --------------------------------------------------------------------

TEST_F(AnimatorTest, CrossFadeRunsBothStatesThenHandsOver) {
    // The steps of 0.25 and 0.5 are exact in binary, so they add up to the 1 s fade without
    // rounding and it ends in the expected update.
    auto* a = MakeAnimator(AnimatorControllerBuilder().State("A", 2.0f, true).State("B", 4.0f, true));
    a->Update(0.5f);
    a->CrossFade("B", 0.5f);  // half of A's 2 s: one second
    EXPECT_FALSE(a->IsInTransition(0)) << "a request waits for the next evaluation";
    // The fade starts at the beginning of this update, so both states get its 0.25 s. A stands at
    // 0.75 / 2 = 0.375, B at 0.25 / 4 = 0.0625, and a quarter of the fade has passed.
    a->Update(0.25f);
    ASSERT_TRUE(a->IsInTransition(0));
    EXPECT_EQ(Current(*a), "A");
    EXPECT_NEAR(Time(*a), 0.375f, 1e-5f) << "the source keeps playing";
    auto next = a->GetNextAnimatorStateInfo(0);
    EXPECT_TRUE(next.IsName("B"));
    EXPECT_NEAR(next.normalizedTime, 0.0625f, 1e-5f);
    EXPECT_NEAR(a->GetAnimatorTransitionInfo(0).normalizedTime, 0.25f, 1e-5f);
    EXPECT_NEAR(a->GetAnimatorTransitionInfo(0).duration, 1.0f, 1e-5f);

    a->Update(0.5f);
    EXPECT_TRUE(a->IsInTransition(0));
    // The fade has now run 0.25 + 0.5 + 0.25 = 1 s. B becomes the current state and keeps the time
    // it gained during the fade.
    a->Update(0.25f);
    EXPECT_FALSE(a->IsInTransition(0));
    EXPECT_EQ(Current(*a), "B");
    EXPECT_NEAR(Time(*a), 0.25f, 1e-5f) << "B has played one second of its four";
    // Outside a transition there is no next state, and the info comes back empty with hash 0.
    EXPECT_EQ(a->GetNextAnimatorStateInfo(0).shortNameHash, 0);
}

TEST_F(AnimatorTest, CrossFadeInFixedTimeUsesSecondsForDurationAndOffset) {
    auto* a = MakeAnimator(AnimatorControllerBuilder().State("A", 10.0f, true).State("B", 2.0f));
    // The arguments are the duration in seconds, the layer and the offset in seconds. Read as a
    // share of A's 10 s, the same 0.25 would be a fade of 2.5 s and would still be running at the
    // end of this test.
    a->CrossFadeInFixedTime("B", 0.25f, 0, 1.0f);
    a->Update(0.125f);
    EXPECT_TRUE(a->IsInTransition(0));
    EXPECT_NEAR(a->GetNextAnimatorStateInfo(0).normalizedTime, 0.5625f, 1e-6f);  // (1 + 0.125) / 2
    a->Update(0.125f);
    EXPECT_FALSE(a->IsInTransition(0));
    EXPECT_EQ(Current(*a), "B");
    // B started 1 s in and played for the 0.25 s of the fade: 1.25 / 2 = 0.625.
    EXPECT_NEAR(Time(*a), 0.625f, 1e-6f);
}

// The duration of CrossFade is a share of the source's length. Half of nothing is 0 s, so there is
// no fade to run and B is current after one update.
TEST_F(AnimatorTest, CrossFadeFromAClipOfNoLengthSwitchesAtOnce) {
    auto* a = MakeAnimator(AnimatorControllerBuilder().EmptyState("Nothing").State("B", 1.0f));
    a->CrossFade("B", 0.5f);
    a->Update(0.1f);
    EXPECT_FALSE(a->IsInTransition(0));
    EXPECT_EQ(Current(*a), "B");
}

// Data-driven transitions are tried after the frame's time has been spent, while CrossFade
// requests are applied before it. So in the update that starts this fade, B stands exactly at its
// offset of 0.5 and has not played yet.
TEST_F(AnimatorTest, TransitionDurationFromDataIsNormalisedToTheSourceUnlessFixed) {
    auto* a = MakeAnimator(AnimatorControllerBuilder()
                               .Trigger("Go")
                               .Trigger("Back")
                               .State("A", 2.0f, true)
                               .State("B", 1.0f, true)
                               .Transition("A", "B")
                               .When("Go", CM::If)
                               .Duration(0.25f)  // 0.5 s of A
                               .Offset(0.5f)
                               .Transition("B", "A")
                               .When("Back", CM::If)
                               .FixedDuration(0.3f));
    a->SetTrigger("Go");
    a->Update(0.125f);
    ASSERT_TRUE(a->IsInTransition(0));
    EXPECT_NEAR(a->GetNextAnimatorStateInfo(0).normalizedTime, 0.5f, 1e-6f);
    // Set in the middle of the fade. The trigger has to survive until B is the current state,
    // because the transition that uses it belongs to B.
    a->SetTrigger("Back");
    a->Update(0.25f);
    EXPECT_TRUE(a->IsInTransition(0));
    EXPECT_TRUE(a->GetBool("Back")) << "no transition is tried while a cross-fade runs";
    a->Update(0.25f);
    EXPECT_FALSE(a->IsInTransition(0));
    EXPECT_EQ(Current(*a), "B");
    // B began at 0.5 and played through the 0.5 s of the fade, half of its 1 s length, which makes
    // 1.0.
    EXPECT_NEAR(Time(*a), 1.0f, 1e-6f);
    a->Update(0.125f);  // now B's own transition starts
    EXPECT_TRUE(a->IsInTransition(0));
    EXPECT_NEAR(a->GetAnimatorTransitionInfo(0).duration, 0.3f, 1e-5f);
}

// ---- normalised time ----------------------------------------------------------------

TEST_F(AnimatorTest, NormalisedTimeKeepsGrowingForLoopsAndOneShots) {
    auto* a =
        MakeAnimator(AnimatorControllerBuilder().State("Loop", 2.0f, true).Layer("Second").State("Once", 1.0f, false));
    // 5 s in all: 2.5 passes of the 2 s loop and 5 lengths of the 1 s one-shot. ClipProgress turns
    // this into a position within the clip, the fraction 0.5 for the loop and a value held at 1
    // for the one-shot.
    for (int i = 0; i < 50; ++i) a->Update(0.1f);
    auto loop = a->GetCurrentAnimatorStateInfo(0);
    auto once = a->GetCurrentAnimatorStateInfo(1);
    EXPECT_NEAR(loop.normalizedTime, 2.5f, 1e-4f);
    EXPECT_NEAR(loop.ClipProgress(), 0.5f, 1e-4f);
    EXPECT_NEAR(once.normalizedTime, 5.0f, 1e-4f);
    EXPECT_FLOAT_EQ(once.ClipProgress(), 1.0f);
    EXPECT_TRUE(loop.loop);
    EXPECT_FALSE(once.loop);
    EXPECT_FLOAT_EQ(loop.length, 2.0f);
}

TEST_F(AnimatorTest, AnimatorAndStateSpeedsScaleTime) {
    // The last argument is the state's own speed. The two speeds multiply, so 0.4 s become 0.4 *
    // 0.5 * 2 = 0.4 of the 1 s clip.
    auto* a = MakeAnimator(AnimatorControllerBuilder().State("Fast", 1.0f, true, 2.0f));
    a->SetSpeed(0.5f);
    a->Update(0.4f);
    EXPECT_NEAR(Time(*a), 0.4f, 1e-5f);
    // The state info gives the speed of the state alone, without the animator's 0.5.
    EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).speed, 2.0f);
    // Speed 0 is a pause: the state keeps its time however long the update is.
    a->SetSpeed(0.0f);
    a->Update(1.0f);
    EXPECT_NEAR(Time(*a), 0.4f, 1e-5f);
}

// A state of length 0 still has a clip, one of length 0, while an empty state has none. Neither
// length can be divided by, so the normalised time goes straight to 1 as soon as some time passes
// and stays finite.
TEST_F(AnimatorTest, StatesThatTakeNoTimeHavePlayedThroughOnceTimePasses) {
    auto* a = MakeAnimator(AnimatorControllerBuilder().State("Instant", 0.0f).Layer("Second").EmptyState("Nothing"));
    ASSERT_EQ(a->GetCurrentAnimatorClipInfo(0).size(), 1u);
    EXPECT_FLOAT_EQ(a->GetCurrentAnimatorClipInfo(0)[0].length, 0.0f);
    EXPECT_EQ(a->GetCurrentAnimatorClipInfo(0)[0].name, "Instant");
    EXPECT_TRUE(a->GetCurrentAnimatorClipInfo(1).empty());
    // An update of 0 s must not count as played through; only the next one, which has time in it,
    // does.
    a->Update(0.0f);
    EXPECT_FLOAT_EQ(Time(*a, 0), 0.0f) << "no time, no progress";
    a->Update(0.1f);
    EXPECT_FLOAT_EQ(Time(*a, 0), 1.0f);
    EXPECT_FLOAT_EQ(Time(*a, 1), 1.0f);
    EXPECT_TRUE(std::isfinite(Time(*a, 0)));
}

// ---- requests -----------------------------------------------------------------------

TEST_F(AnimatorTest, PlayIsAppliedAtTheNextEvaluationFromTheGivenTime) {
    auto* a = MakeAnimator(AnimatorControllerBuilder().State("Idle", 1.0f, true).State("Wave", 2.0f));
    // The last argument is the normalised start time. The request is applied before the frame's
    // 0.2 s, which add 0.2 / 2 = 0.1 to the 0.5.
    a->Play("Wave", 0, 0.5f);
    EXPECT_EQ(Current(*a), "Idle");
    a->Update(0.2f);
    EXPECT_EQ(Current(*a), "Wave");
    EXPECT_NEAR(Time(*a), 0.6f, 1e-5f);
}

TEST_F(AnimatorTest, PlayWithoutTimeKeepsARunningStateAndPlayFromZeroRestartsIt) {
    auto* a = MakeAnimator(AnimatorControllerBuilder().State("Idle", 1.0f, true));
    a->Update(0.5f);
    // Without a start time, Play on the state that is already running changes nothing, so code may
    // call it each frame. An explicit 0 further down does restart it, and the next update leaves
    // it at 0.1.
    a->Play("Idle");
    a->Update(0.1f);
    EXPECT_NEAR(Time(*a), 0.6f, 1e-5f);
    a->Play("Idle", 0, 0.0f);
    a->Update(0.1f);
    EXPECT_NEAR(Time(*a), 0.1f, 1e-5f);
}

TEST_F(AnimatorTest, PlayOnAnyLayerPicksTheFirstLayerThatHasTheState) {
    auto* a = MakeAnimator(AnimatorControllerBuilder()
                               .State("Idle", 1.0f, true)
                               .Layer("Face")
                               .State("Neutral", 1.0f, true)
                               .State("Smile", 1.0f));
    // Layer -1 means a search through the layers. Only Face has a Smile, so that layer changes and
    // the first one stays in Idle.
    a->Play("Smile", -1, 0.0f);
    a->Update(0.1f);
    EXPECT_EQ(Current(*a, 0), "Idle");
    EXPECT_EQ(Current(*a, 1), "Smile");
    EXPECT_EQ(a->GetLayerIndex("Face"), 1);
}

TEST_F(AnimatorTest, LastRequestOfAFrameWins) {
    auto* a = MakeAnimator(AnimatorControllerBuilder().State("Idle", 1.0f, true).State("A", 1.0f).State("B", 1.0f));
    a->Play("A", 0, 0.0f);
    // Replaces the Play request made just before, so A is never entered. With a duration of 0 it
    // switches at once, starting at 0.5, and the frame adds 0.1.
    a->CrossFade("B", 0.0f, 0, 0.5f);
    a->Update(0.1f);
    EXPECT_EQ(Current(*a), "B");
    EXPECT_NEAR(Time(*a), 0.6f, 1e-5f);
}

// Bad names and indexes are reported but do no harm: the current state plays on, and queries for a
// missing layer give an empty info or false.
TEST_F(AnimatorTest, UnknownStateOrLayerIsReportedAndIgnored) {
    testing_support::ExpectLoggedErrors();
    auto* a = MakeAnimator(AnimatorControllerBuilder().State("Idle", 1.0f, true));
    a->Play("Nowhere", 0, 0.0f);
    a->Update(0.1f);
    EXPECT_EQ(Current(*a), "Idle");
    ASSERT_EQ(engine::Log::Errors().size(), 1u);
    EXPECT_NE(engine::Log::Errors()[0].find("'Nowhere'"), std::string::npos) << engine::Log::Errors()[0];

    EXPECT_EQ(a->GetCurrentAnimatorStateInfo(3).shortNameHash, 0);
    EXPECT_FALSE(a->IsInTransition(3));
    // At least two, because it is left open whether the second query with the same bad index is
    // reported again.
    ASSERT_GE(engine::Log::Errors().size(), 2u);
    EXPECT_NE(engine::Log::Errors()[1].find("invalid layer index 3"), std::string::npos) << engine::Log::Errors()[1];
}

// An Animator may exist before it has a controller. Writes, updates and queries are then quiet,
// which differs from an unknown name on a loaded controller: that one is an error.
TEST_F(AnimatorTest, WithoutAControllerEverythingReadsEmpty) {
    auto* a = Make()->AddComponent<engine::Animator>();
    a->SetBool("Run", true);
    a->Update(0.1f);
    EXPECT_EQ(a->layerCount(), 0);
    EXPECT_EQ(a->GetCurrentAnimatorStateInfo(0).shortNameHash, 0);
    EXPECT_TRUE(a->GetCurrentAnimatorClipInfo(0).empty());
    EXPECT_EQ(a->GetCurrentStateName(0), "");
    EXPECT_TRUE(engine::Log::Errors().empty());
}

// ---- the per-frame tick -------------------------------------------------------------

TEST_F(AnimatorTest, TickAdvancesWithScaledTimeOrRealTime) {
    auto* scaled = MakeAnimator(AnimatorControllerBuilder().State("Idle", 1.0f, true));
    auto* real = MakeAnimator(AnimatorControllerBuilder().State("Idle", 1.0f, true));
    real->SetUpdateMode(engine::AnimatorUpdateMode::UnscaledTime);
    // Three steps of 0.1 s at half speed give the scaled animator 0.15 s. The other one ignores
    // the time scale and gets the full 0.3 s.
    world->time().timeScale = 0.5f;
    Step(3, 0.1f);
    EXPECT_NEAR(Time(*scaled), 0.15f, 1e-5f);
    EXPECT_NEAR(Time(*real), 0.3f, 1e-5f);
}

TEST_F(AnimatorTest, DisabledAnimatorStandsStillAndStartsOverWhenEnabled) {
    auto* a = MakeAnimator(AnimatorControllerBuilder().Bool("Run").State("Idle", 1.0f, true).State("Wave", 1.0f, true));
    a->Play("Wave", 0, 0.0f);
    a->SetBool("Run", true);
    Step(3, 0.1f);
    a->SetEnabled(false);
    Step(3, 0.1f);
    // While disabled, the animator can still be read, and it shows the state and time at which it
    // stopped.
    EXPECT_EQ(Current(*a), "Wave");
    EXPECT_NEAR(Time(*a), 0.3f, 1e-5f);
    a->SetEnabled(true);
    // Read straight after enabling, with no step in between: the reset to the default state, time
    // 0 and default parameters happens inside SetEnabled and not at the next tick.
    EXPECT_EQ(Current(*a), "Idle");
    EXPECT_FLOAT_EQ(Time(*a), 0.0f);
    EXPECT_FALSE(a->GetBool("Run"));
}

TEST_F(AnimatorTest, KeepStateOnDisableResumesWhereItStopped) {
    auto* a = MakeAnimator(AnimatorControllerBuilder().Bool("Run").State("Idle", 1.0f, true).State("Wave", 1.0f, true));
    // Has to be set before the object is switched off and on, or the animator starts over as in
    // the test above.
    a->SetKeepStateOnDisable(true);
    a->Play("Wave", 0, 0.0f);
    a->SetBool("Run", true);
    Step(3, 0.1f);
    // Switches off the whole game object this time, not just the component; both ways stop the
    // animator.
    a->gameObject().SetActive(false);
    Step(2, 0.1f);
    a->gameObject().SetActive(true);
    Step(1, 0.1f);
    EXPECT_EQ(Current(*a), "Wave");
    // 0.3 before the pause plus the single step after it. The two steps while inactive do not
    // count and are not caught up later.
    EXPECT_NEAR(Time(*a), 0.4f, 1e-5f);
    EXPECT_TRUE(a->GetBool("Run"));
}

}  // namespace
