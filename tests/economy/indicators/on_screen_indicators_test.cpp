/*
 * Drives off-screen target indicators frame by frame through a real camera and canvas. Each test
 * adds targets, moves them in or out of view, calls Step, and then reads the target's record and
 * its indicator object. Positions are compared in canvas units from the screen centre, where one
 * screen pixel is two units. The enter and exit callbacks write to a shared recorder, so their
 * order and number can be checked. Tests that loop over cases clear the target list first, because
 * records are looked up by index.
 */
#include "economy/indicators/on_screen_indicators.h"

#include <gtest/gtest.h>

#include <cmath>

#include "economy/indicators/indicator_fixture.h"
#include "platform/core/mathf.h"
#include "platform/core/quaternion.h"
#include "platform/core/world.h"

namespace {

using engine::Vector3;

// In canvas units. It leaves indicators a range of -490 to 490 across and -910 to 910 up and down.
constexpr float kEdge = 50.0f;
const Vector3 kOnScreen{0.0f, 0.0f, 10.0f};
const Vector3 kOffRight{30.0f, 0.0f, 10.0f};
const Vector3 kOffLeft{-30.0f, 0.0f, 10.0f};

class OnScreenIndicatorsTest : public indicator_testing::IndicatorFixture {
protected:
    void SetUp() override {
        IndicatorFixture::SetUp();
        holder = Make("Indicators");
        holder->transform().SetParent(&canvas->transform(), false);
        holder->SetActive(false);  // the model must be in place before it wakes
        indicators = holder->AddComponent<OnScreenIndicators>();
        indicators->m_indicatorModel = indicator_testing::kArrow;
        holder->SetActive(true);
    }
    // Registers both callbacks and template 0, the arrow model, and returns the id, which is not
    // the same as the list index.
    int Add(engine::GameObject* target, bool force = false) {
        return indicators->AddTarget(
            target, force, 0, [this] { rec.Add("enter"); }, [this] { rec.Add("exit"); });
    }
    // Refers into the live list without a range check, so fetch it again after adding or removing
    // targets.
    const OnScreenIndicators::OnScreenIndicatorTargetData& Record(int index = 0) {
        return indicators->targets()[static_cast<size_t>(index)];
    }
    engine::GameObject* Indicator(int index = 0) { return Record(index).indicator.get(); }
    Vector3 Placed(int index = 0) { return Indicator(index)->transform().localPosition(); }
    // Where an indicator pointing at a world point belongs: its screen point in
    // canvas units, kept kEdge inside the screen, from the centre.
    Vector3 Expected(Vector3 point) {
        Vector3 s = camera->WorldToScreenPoint(point);
        return {engine::Mathf::Clamp(s.x * 2.0f, kEdge, 1080.0f - kEdge) - 540.0f,
                engine::Mathf::Clamp(s.y * 2.0f, kEdge, 1920.0f - kEdge) - 960.0f, 0.0f};
    }

    engine::GameObject* holder = nullptr;
    OnScreenIndicators* indicators = nullptr;
    testing_support::Recorder rec;
};

void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 0.01f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST_F(OnScreenIndicatorsTest, CreationTakesTheScreenCameraAndModel) {
    EXPECT_EQ(OnScreenIndicators::Instance(), indicators);
    // The speed is 0.005 of the screen diagonal, measured in pixels and not canvas units: about
    // 1101.5 * 0.005 = 5.5.
    EXPECT_NEAR(indicators->moveSpeedScaled(), std::sqrt(540.0f * 540.0f + 960.0f * 960.0f) * 0.005f, 1e-4f);
    ASSERT_EQ(indicators->indicatorTemplates().size(), 1u);
    EXPECT_EQ(indicators->indicatorTemplates()[0], indicator_testing::kArrow);
}

TEST_F(OnScreenIndicatorsTest, EnterAndExitAreAnnouncedOnceEachOverTwoPasses) {
    for (bool clearOnExit : {false, true}) {
        rec.Clear();
        indicators->ClearAllTargets();
        indicators->m_clearOnScreenExit = clearOnExit;
        engine::GameObject* target = MakeTarget(kOffRight);
        Add(target);
        // The target is seen three times and leaves twice, but only the first entry and the first
        // exit may be announced. The record must survive the exit even when the indicator is
        // cleared, since it is read afterwards.
        for (Vector3 p : {kOffRight, kOnScreen, kOffLeft, kOnScreen, kOffRight, kOnScreen}) {
            target->transform().SetPosition(p);
            Step();
        }
        EXPECT_EQ(rec.events, (std::vector<std::string>{"enter", "exit"})) << clearOnExit;
        EXPECT_TRUE(Record().onceOnScreen);
    }
}

TEST_F(OnScreenIndicatorsTest, WhenTheIndicatorShows) {
    struct Case {
        const char* name;
        bool clearOnExit, force;
        // Shown off screen before ever seen, on screen, off screen after.
        bool offBefore, on, offAfter;
    };
    // The three flags after clearOnExit and force are the expected visibility at each stage. Clear
    // on exit reverses the plain behaviour: the indicator marks a visible target and stays off
    // after it leaves.
    const Case cases[] = {
        {"points at targets off screen", false, false, true, false, true},
        {"forced stays on screen", false, true, true, true, true},
        {"clear on exit: shown while visible, gone once left", true, false, true, true, false},
    };
    for (const Case& c : cases) {
        indicators->ClearAllTargets();
        indicators->m_clearOnScreenExit = c.clearOnExit;
        engine::GameObject* target = MakeTarget(kOffRight);
        Add(target, c.force);
        Step();
        EXPECT_EQ(Indicator()->activeSelf(), c.offBefore) << c.name;
        target->transform().SetPosition(kOnScreen);
        Step();
        EXPECT_EQ(Indicator()->activeSelf(), c.on) << c.name;
        target->transform().SetPosition(kOffLeft);
        Step(3);
        EXPECT_EQ(Indicator()->activeSelf(), c.offAfter) << c.name;
    }
}

TEST_F(OnScreenIndicatorsTest, AnOffScreenTargetIsPointedAtFromTheScreenEdge) {
    struct Case {
        Vector3 target;
        Vector3 expected;
    };
    // One target beyond the right, left and top edges, and one beyond a corner, where both axes
    // are clamped independently.
    const Case cases[] = {
        {{30.0f, 0.0f, 10.0f}, {540.0f - kEdge, 0.0f, 0.0f}},
        {{-30.0f, 0.0f, 10.0f}, {-(540.0f - kEdge), 0.0f, 0.0f}},
        {{0.0f, 40.0f, 10.0f}, {0.0f, 960.0f - kEdge, 0.0f}},
        {{-30.0f, -40.0f, 10.0f}, {-(540.0f - kEdge), -(960.0f - kEdge), 0.0f}},
    };
    for (const Case& c : cases) {
        indicators->ClearAllTargets();
        Add(MakeTarget(c.target));
        Step();
        ExpectNear(Placed(), c.expected);
    }
}

// The point is well inside the edge buffer, so the expected place needs no clamping.
TEST_F(OnScreenIndicatorsTest, AForcedTargetOnScreenIsMarkedWhereItIs) {
    Vector3 p{1.0f, 2.0f, 10.0f};
    Add(MakeTarget(p), true);
    Step();
    Vector3 s = camera->WorldToScreenPoint(p);
    ExpectNear(Placed(), {s.x * 2.0f - 540.0f, s.y * 2.0f - 960.0f, 0.0f});
}

TEST_F(OnScreenIndicatorsTest, TheEdgeBufferKeepsTheIndicatorInside) {
    indicators->m_edgeBuffer = 200.0f;
    Add(MakeTarget(kOffRight));
    Step();
    EXPECT_NEAR(Placed().x, 540.0f - 200.0f, 0.01f);
}

TEST_F(OnScreenIndicatorsTest, TheProjectionSearchFollowsTheTargetsForwardOntoTheScreen) {
    indicators->m_projectDirection = true;
    // The search walks from the target along its forward direction in one-unit steps, so starting
    // at 30.5 every candidate has an x ending in .5.
    engine::GameObject* target = MakeTarget({30.5f, 0.0f, 10.0f});
    target->transform().SetForward({-1.0f, 0.0f, 0.0f});
    Add(target);
    Step();
    ASSERT_TRUE(Record().projectionCalculated);
    // The first one-unit step that lands inside the picture.
    Vector3 found = Record().projectedPosition;
    EXPECT_FLOAT_EQ(found.z, 10.0f);
    // A whole number of steps leaves no remainder: a point at x 2.5, for example, would be 28
    // steps from 30.5.
    EXPECT_FLOAT_EQ(std::fmod(30.5f - found.x, 1.0f), 0.0f);
    Vector3 viewport = camera->WorldToViewportPoint(found);
    EXPECT_LE(viewport.x, 1.0f);
    // One step back is still outside the picture, which proves that the search stopped at the
    // first point that fits.
    EXPECT_GT(camera->WorldToViewportPoint(found + Vector3{1.0f, 0.0f, 0.0f}).x, 1.0f);
    ExpectNear(Placed(), Expected(found));
    EXPECT_LT(Placed().x, 540.0f - kEdge - 1.0f);  // inside, not on the edge

    // The point is kept while the target stays off screen, and forgotten once it is seen.
    target->transform().SetPosition({40.5f, 0.0f, 10.0f});
    Step();
    ExpectNear(Record().projectedPosition, found);
    target->transform().SetPosition(kOnScreen);
    Step();
    EXPECT_FALSE(Record().projectionCalculated);
}

TEST_F(OnScreenIndicatorsTest, AProjectionSearchThatNeverReachesTheScreenFallsBackToTheTarget) {
    indicators->m_projectDirection = true;
    engine::GameObject* target = MakeTarget(kOffRight);
    // The search has to give up after a limited walk. It leaves projectionCalculated false, which
    // is what allows another try on the next frame.
    target->transform().SetForward({1.0f, 0.0f, 0.0f});  // away from the picture
    Add(target);
    Step();
    EXPECT_FALSE(Record().projectionCalculated);
    ExpectNear(Placed(), Expected(kOffRight));
    // Turned towards the screen, the next frame's search finds a point.
    target->transform().SetForward({-1.0f, 0.0f, 0.0f});
    Step();
    EXPECT_TRUE(Record().projectionCalculated);
}

TEST_F(OnScreenIndicatorsTest, ATargetBehindTheCameraIsOffScreen) {
    engine::GameObject* target = MakeTarget(kOnScreen);
    Add(target);
    Step();
    // Behind the camera a perspective projection comes out mirrored, so screen coordinates alone
    // could make this target look visible or put it on the wrong side.
    target->transform().SetPosition({2.0f, 0.0f, -10.0f});
    Step();
    EXPECT_EQ(rec.events, (std::vector<std::string>{"enter", "exit"}));
    ASSERT_TRUE(Indicator()->activeSelf());
    // It sits on an edge, on the side the target is on.
    Vector3 p = Placed();
    // Either axis may be the one pinned, so touching 490 across or 910 up or down is accepted.
    bool onAnEdge =
        std::fabs(std::fabs(p.x) - (540.0f - kEdge)) < 0.01f || std::fabs(std::fabs(p.y) - (960.0f - kEdge)) < 0.01f;
    EXPECT_TRUE(onAnEdge) << p.x << ", " << p.y;
    EXPECT_GT(p.x, 0.0f);
}

TEST_F(OnScreenIndicatorsTest, BetweenFramesOffScreenTheIndicatorGlidesAtTheMoveSpeed) {
    for (bool perSecond : {false, true}) {
        indicators->ClearAllTargets();
        indicators->m_framerateIndependent = perSecond;
        engine::GameObject* target = MakeTarget(kOffRight);
        Add(target);
        // Without this frame there would be no earlier place to glide from.
        Step();  // first placement jumps
        Vector3 before = Placed();
        target->transform().SetPosition(kOffLeft);
        const float dt = 1.0f / 30.0f;
        Step(1, dt);
        // The same speed is taken per frame or per second. At 30 frames a second that is about 5.5
        // units against 0.18, both far less than the 980 units to the other edge, so the move
        // cannot be cut short by arriving.
        float expected = indicators->moveSpeedScaled() * (perSecond ? dt : 1.0f);
        EXPECT_NEAR(before.x - Placed().x, expected, 1e-3f) << perSecond;
        EXPECT_NEAR(Placed().y, before.y, 1e-3f);
    }
}

TEST_F(OnScreenIndicatorsTest, RotationTurnsTheIndicatorsUpTowardsItsPosition) {
    indicators->m_rotate = true;
    for (Vector3 p : {kOffRight, kOffLeft, Vector3{0.0f, 40.0f, 10.0f}, Vector3{-30.0f, -40.0f, 10.0f}}) {
        indicators->ClearAllTargets();
        Add(MakeTarget(p));
        Step();
        // Rotating the up vector gives the way the arrow points. At the right edge that should be
        // (1, 0, 0), the direction from the screen centre to the indicator.
        Vector3 up = Indicator()->transform().localRotation() * Vector3::up();
        Vector3 direction = Placed().normalized();
        ExpectNear(up, direction, 1e-4f);
    }
}

TEST_F(OnScreenIndicatorsTest, ScaleIsLargestAtTheCentreAndSmallestFarOff) {
    indicators->m_scaleWithDistance = true;
    struct Case {
        Vector3 target;
        bool force;
        float scale;
    };
    // The centred target is forced because an unforced indicator would be hidden on screen. Both
    // scales are reached on a new target's first frame, before any gradual change applies.
    const Case cases[] = {{kOnScreen, true, 2.0f}, {{1000.0f, 0.0f, 10.0f}, false, 1.0f}};
    for (const Case& c : cases) {
        indicators->ClearAllTargets();
        Add(MakeTarget(c.target), c.force);
        Step();
        EXPECT_NEAR(Indicator()->transform().localScale().x, c.scale, 1e-4f);
    }
}

TEST_F(OnScreenIndicatorsTest, ScaleChangesGraduallyWhileOffScreen) {
    indicators->m_scaleWithDistance = true;
    indicators->m_maxScale = 3.0f;
    engine::GameObject* target = MakeTarget({0.0f, 0.0f, -10.0f});  // behind: mirrored to the centre
    Add(target);
    Step();
    float before = Indicator()->transform().localScale().x;
    target->transform().SetPosition({1000.0f, 0.0f, 10.0f});
    Step();
    float after = Indicator()->transform().localScale().x;
    EXPECT_LT(after, before);
    // The limit applies to the length of the whole scale vector, not to each axis. An even change
    // of d on three axes has a length of about 1.73 * d. The small extra allows for float
    // rounding.
    EXPECT_LE((Vector3::one() * before - Indicator()->transform().localScale()).magnitude(),
              OnScreenIndicators::SCALE_SPEED + 1e-5f);
}

TEST_F(OnScreenIndicatorsTest, IdsStayValidWhileTargetsComeAndGo) {
    engine::GameObject* a = MakeTarget(kOffRight, "A");
    engine::GameObject* b = MakeTarget(kOffRight, "B");
    int idA = Add(a);
    int idB = Add(b);
    EXPECT_EQ(idA, 0);
    EXPECT_EQ(idB, 1);
    // Removing A moves B from index 1 to index 0 while its id stays 1. An id taken from the list
    // size would now hand out 1 a second time.
    indicators->RemoveTarget(a);
    int idC = Add(MakeTarget(kOffLeft, "C"));
    EXPECT_NE(idC, idB);
    EXPECT_EQ(indicators->GetIndicatorIndex(idA), -1);
    EXPECT_EQ(indicators->GetIndicatorIndex(idB), 0);
    EXPECT_EQ(indicators->GetIndicatorIndex(idC), 1);

    // ToggleIndicator takes an index, so the id is translated first. The frame after it checks
    // that the regular update does not switch the indicator back on.
    indicators->ToggleIndicator(indicators->GetIndicatorIndex(idB), false);
    Step();
    EXPECT_FALSE(Indicator(0)->activeSelf());
    EXPECT_TRUE(Indicator(1)->activeSelf());
    indicators->ToggleIndicator(-1, false);  // outside the list: nothing
    indicators->ToggleIndicator(2, false);
    Step();
    EXPECT_TRUE(Indicator(1)->activeSelf());
}

TEST_F(OnScreenIndicatorsTest, RemovingAndClearingDestroyTheIndicators) {
    engine::GameObject* a = MakeTarget(kOffRight, "A");
    Add(a);
    Add(MakeTarget(kOffRight, "B"));
    // Handles turn false once their object is destroyed, so they can be tested where a raw pointer
    // would dangle.
    engine::Handle<engine::GameObject> first(Indicator(0)), second(Indicator(1));
    EXPECT_EQ(&first->transform().parent()->gameObject(), holder);
    indicators->RemoveTarget(a);
    indicators->RemoveTarget(a);  // already gone: nothing
    Step();
    EXPECT_FALSE(first);
    EXPECT_TRUE(second);
    indicators->ClearAllTargets();
    Step();
    EXPECT_FALSE(second);
    EXPECT_TRUE(indicators->targets().empty());
}

TEST_F(OnScreenIndicatorsTest, ADestroyedTargetTakesItsIndicatorWithIt) {
    engine::GameObject* target = MakeTarget(kOffRight);
    Add(target);
    engine::Handle<engine::GameObject> indicator(Indicator());
    // Nobody calls RemoveTarget here. The component has to notice the lost target itself and drop
    // both the record and the indicator.
    world->Destroy(target);
    Step(2);
    EXPECT_TRUE(indicators->targets().empty());
    EXPECT_FALSE(indicator);
}

TEST_F(OnScreenIndicatorsTest, TemplatesAreRegisteredOnceAndUnknownIndicesUseTheModel) {
    // A const char* converts to bool more readily than to std::string, so without its own overload
    // a path could be taken for the force flag. Passing both types checks that each one registers
    // the template.
    indicators->AddTarget(MakeTarget(kOffRight), indicator_testing::kDot);
    indicators->AddTarget(MakeTarget(kOffRight), std::string(indicator_testing::kDot));
    EXPECT_EQ(indicators->indicatorTemplates().size(), 2u);
    indicators->AddTarget(MakeTarget(kOffRight), false, 1);
    // Only indices 0 and 1 exist, so 9 falls back to the arrow model instead of reading past the
    // list.
    indicators->AddTarget(MakeTarget(kOffRight), false, 9);
    EXPECT_EQ(Indicator(0)->name(), "Dot");
    EXPECT_EQ(Indicator(1)->name(), "Dot");
    EXPECT_EQ(Indicator(2)->name(), "Dot");
    EXPECT_EQ(Indicator(3)->name(), "Arrow");
}

TEST_F(OnScreenIndicatorsTest, HidingSwitchesEveryIndicatorOff) {
    Add(MakeTarget(kOffRight));
    Add(MakeTarget(kOffLeft));
    Step();
    indicators->Hide();
    // The targets are still off screen, so an ordinary update would show them again. Hiding has to
    // hold across frames.
    Step();
    EXPECT_FALSE(Indicator(0)->activeSelf());
    EXPECT_FALSE(Indicator(1)->activeSelf());
    indicators->Show();
    Step();
    EXPECT_TRUE(Indicator(0)->activeSelf());
    EXPECT_TRUE(Indicator(1)->activeSelf());
}

TEST_F(OnScreenIndicatorsTest, CallbacksMayChangeTheTargets) {
    engine::GameObject* a = MakeTarget(kOnScreen, "A");
    // The callback runs while the component is going through its targets, and it removes the very
    // record it was called for and adds another. C must neither be skipped nor lost, and B ends up
    // behind it.
    indicators->AddTarget(a, false, 0, [&] {
        indicators->RemoveTarget(a);
        Add(MakeTarget(kOnScreen, "B"));
    });
    Add(MakeTarget(kOnScreen, "C"));
    Step(2);
    ASSERT_EQ(indicators->targets().size(), 2u);
    EXPECT_EQ(Record(0).target->name(), "C");
    EXPECT_EQ(Record(1).target->name(), "B");
}

TEST_F(OnScreenIndicatorsTest, WithoutACameraNothingMoves) {
    // The fixture's camera carries the main camera tag, so its object is switched off as well.
    // Otherwise a search for the main camera could find it again.
    camera->gameObject().SetActive(false);
    indicators->SetTargetCamera(nullptr);
    Add(MakeTarget(kOffRight));
    Step(3);
    EXPECT_TRUE(rec.events.empty());
    ExpectNear(Placed(), Vector3{});
}

}  // namespace
