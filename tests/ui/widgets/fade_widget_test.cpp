/*
 * Checks how FadeWidget drives the canvas group's alpha, the background's alpha and the object's
 * active flag. SetUp puts the widget and the components it drives on one object; the tests then
 * call Fade, or let the first tick run the start action, and step the world in 10 ms frames.
 * Callbacks made by Count share the calls counter, which SetUp does not reset, so loops that
 * rebuild the world clear it themselves where they count.
 */
#include "ui/widgets/fade_widget.h"

#include <gtest/gtest.h>

#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "support/world_fixture.h"
#include "util/tween/zb_ease.h"

namespace {

using Action = FadeWidget::FadeAction;
using ZBGameplay::ZBEase;

constexpr float kFrame = 0.01f;

class FadeWidgetTest : public testing_support::WorldFixture {
protected:
    // Tests also call this directly after world.reset(), so it must reassign each pointer that led
    // into the old world. The start action stays pending until the first frame, which lets a test
    // still change it.
    void SetUp() override {
        WorldFixture::SetUp();
        object = Make("Fade");
        group = object->AddComponent<engine::CanvasGroup>();
        background = object->AddComponent<engine::Image>();
        widget = object->AddComponent<FadeWidget>();
        widget->m_backgroundImage = background;
        widget->m_fadeTimeMs = 500;
        widget->m_fadeType = ZBEase::IN_QUAD;
        widget->m_fadeActionOnStart = Action::FADE_IN;
        widget->m_opaqueColor = engine::Color::black();
        widget->m_transparentColor = engine::Color::clear();
    }
    void Frames(int n) { Step(n, kFrame); }
    // Frames until the callback has run, up to a limit; -1 when it never does.
    int FramesUntilCalled(int limit) {
        // The frame is stepped before the check, so a callback that ran inside Fade itself still
        // gives 1, not 0.
        for (int i = 1; i <= limit; ++i) {
            Frames(1);
            if (calls > 0) return i;
        }
        return -1;
    }
    FadeWidget::Callback Count() {
        return [this] { ++calls; };
    }

    engine::GameObject* object = nullptr;
    engine::CanvasGroup* group = nullptr;
    engine::Image* background = nullptr;
    FadeWidget* widget = nullptr;
    int calls = 0;
};

TEST_F(FadeWidgetTest, DurationAndEaseComeFromTheCallOrFromTheWidget) {
    struct Case {
        const char* name;
        ZBEase::Type ease;
        int timeOverrideMs;
        float seconds;          // the duration that should be used
        ZBEase::Type usedEase;  // the ease that should be used
    };
    const Case cases[] = {
        {"own ease, override time", ZBEase::NONE, 250, 0.25f, ZBEase::IN_QUAD},
        {"own ease, own time", ZBEase::NONE, -1, 0.5f, ZBEase::IN_QUAD},
        {"given ease, own time", ZBEase::OUT_QUAD, -1, 0.5f, ZBEase::OUT_QUAD},
        {"given ease, zero time", ZBEase::LINEAR, 0, 0.0f, ZBEase::LINEAR},
    };
    for (const Case& c : cases) {
        world.reset();
        SetUp();
        Frames(1);  // the first tick runs the start action; let it settle
        calls = 0;
        widget->Fade(Action::FADE_IN, Count(), c.ease, c.timeOverrideMs);
        // 0.5 s gives 25 and 0.25 s gives 12, as the cast drops the fraction. Zero time gives 0,
        // which skips the midpoint checks.
        int halfway = static_cast<int>(c.seconds / kFrame / 2.0f);
        if (halfway > 1) {
            Frames(halfway - 1);  // the call itself took the first step
            // At the midpoint in-quad is 0.25 and out-quad 0.75, far enough apart for the 0.05
            // tolerance to show which ease ran.
            float expected = ZBEase::GetEase(c.usedEase)(0.5f);
            EXPECT_NEAR(group->alpha(), expected, 0.05f) << c.name;
            EXPECT_NEAR(background->color().a, expected, 0.05f) << c.name;
            EXPECT_EQ(calls, 0) << c.name;
        }
        int total = FramesUntilCalled(200);
        // Frames left after the midpoint steps: 50 - 24 = 26 for 0.5 s, 25 - 11 = 14 for 0.25 s.
        // Adding 0.5 rounds to the nearest frame.
        int expectedFrames = static_cast<int>(c.seconds / kFrame + 0.5f) - (halfway > 1 ? halfway - 1 : 0);
        EXPECT_NEAR(total, expectedFrames, 2) << c.name;
        EXPECT_EQ(calls, 1) << c.name;
        EXPECT_FLOAT_EQ(group->alpha(), 1.0f) << c.name;
        EXPECT_TRUE(object->activeSelf()) << c.name;
        Frames(50);
        EXPECT_EQ(calls, 1) << c.name;
    }
}

TEST_F(FadeWidgetTest, FadeOutHidesTheWidgetBeforeCallingBack) {
    // 0.6 s outlasts the 0.5 s start fade, so the widget is opaque and idle before the fade under
    // test.
    Frames(60);
    // Both values start as the opposite of what is expected, so they pass only if the callback
    // wrote them.
    bool activeAtCallback = true;
    float alphaAtCallback = -1.0f;
    widget->Fade(Action::FADE_OUT, [&] {
        ++calls;
        activeAtCallback = object->activeSelf();
        alphaAtCallback = group->alpha();
    });
    EXPECT_TRUE(object->activeSelf());
    EXPECT_GT(FramesUntilCalled(100), 0);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(activeAtCallback);
    EXPECT_EQ(alphaAtCallback, 0.0f);
    EXPECT_FLOAT_EQ(background->color().a, 0.0f);
}

TEST_F(FadeWidgetTest, NothingHidesAtOnceAndNeverCallsBack) {
    Frames(60);
    widget->Fade(Action::NOTHING, Count());
    // Checked with no frame in between: the hiding has to happen inside the call.
    EXPECT_FALSE(object->activeSelf());
    EXPECT_EQ(group->alpha(), 0.0f);
    Frames(100);
    EXPECT_EQ(calls, 0);
}

TEST_F(FadeWidgetTest, UnknownActionsChangeNothing) {
    Frames(60);
    widget->Fade(static_cast<Action>(7), Count());
    Frames(100);
    EXPECT_TRUE(object->activeSelf());
    EXPECT_FLOAT_EQ(group->alpha(), 1.0f);
    EXPECT_EQ(calls, 0);
}

TEST_F(FadeWidgetTest, TheFirstTickRunsTheStartAction) {
    struct Case {
        Action onStart;
        bool active;
        float alpha;
    };
    const Case cases[] = {
        {Action::NOTHING, false, 0.0f}, {Action::FADE_IN, true, 1.0f}, {Action::FADE_OUT, false, 0.0f}};
    for (const Case& c : cases) {
        world.reset();
        SetUp();
        // Must be set before the first frame, which reads it. The 80 frames then give 0.8 s,
        // enough for a 0.5 s fade either way.
        widget->m_fadeActionOnStart = c.onStart;
        Frames(80);
        EXPECT_EQ(object->activeSelf(), c.active) << static_cast<int>(c.onStart);
        EXPECT_FLOAT_EQ(group->alpha(), c.alpha) << static_cast<int>(c.onStart);
    }
}

TEST_F(FadeWidgetTest, AFadeAskedForBeforeTheFirstTickReplacesTheStartAction) {
    for (Action onStart : {Action::NOTHING, Action::FADE_OUT, Action::FADE_IN}) {
        world.reset();
        SetUp();
        widget->m_fadeActionOnStart = onStart;
        object->SetActive(false);
        calls = 0;
        widget->Fade(Action::FADE_IN, Count(), ZBEase::LINEAR, 100);
        EXPECT_TRUE(object->activeSelf());
        EXPECT_GT(FramesUntilCalled(50), 0) << static_cast<int>(onStart);
        // One more second is longer than the 0.5 s a start action would take, so one that still
        // ran would show in the checks below.
        Frames(100);
        EXPECT_EQ(calls, 1);
        EXPECT_TRUE(object->activeSelf()) << static_cast<int>(onStart);
        EXPECT_FLOAT_EQ(group->alpha(), 1.0f) << static_cast<int>(onStart);
    }
}

TEST_F(FadeWidgetTest, ANewFadeReplacesTheRunningOneAndItsCallback) {
    Frames(60);
    int firstCalls = 0;
    widget->Fade(Action::FADE_OUT, [&] { ++firstCalls; });
    Frames(10);
    widget->Fade(Action::FADE_IN, Count(), ZBEase::LINEAR, 100);
    // Covers the new 0.1 s fade and also the 0.4 s the replaced one had left, so a surviving first
    // callback would be counted.
    Frames(100);
    EXPECT_EQ(firstCalls, 0);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(object->activeSelf());
    EXPECT_FLOAT_EQ(group->alpha(), 1.0f);
}

TEST_F(FadeWidgetTest, DestroyingTheWidgetStopsItsFades) {
    Frames(60);
    widget->Fade(Action::FADE_OUT, Count());
    Frames(5);
    world->Destroy(object);
    // The component pointers must not be used from here on; only the fixture's own counter is
    // read.
    Frames(100);
    EXPECT_EQ(calls, 0);
}

}  // namespace
