// Swipes: the thresholds and which list each direction raises.
#include "crowd/control/swipe_detector.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/input/input_system.h"
#include "platform/window/screen.h"
#include "support/world_fixture.h"

namespace {

using Swipe = ZBGameplay::SwipeDetector::Swipe;

// One row of the table: a finger movement, how long it took and the list it should raise. The name
// has spaces, which a test name cannot hold, so it appears in the failure message and the tests
// are numbered by index.
struct SwipeCase {
    const char* name;
    engine::Vector2 delta;  // pixels, y up
    float seconds;
    Swipe expected;
};

class SwipeClassifyTest : public ::testing::TestWithParam<SwipeCase> {};

TEST_P(SwipeClassifyTest, RaisesTheListOfItsDirection) {
    // A bare detector outside any world is enough, because the result depends on the two arguments
    // and the detector's threshold fields.
    ZBGameplay::SwipeDetector detector;
    EXPECT_EQ(detector.Classify(GetParam().delta, GetParam().seconds), GetParam().expected) << GetParam().name;
}

// Horizontal swipes raise the opposite list: a finger going left raises Right. The pairs of rows
// close in on each limit. 193.1 / 200 is 44 degrees and 207.1 / 200 is 46, on either side of the
// diagonal. The 60 px row runs at 6000 px/s, so its length alone rejects it. A duration of zero
// counts as fast enough, but no movement in no time is still None.
INSTANTIATE_TEST_SUITE_P(
    Flicks, SwipeClassifyTest,
    ::testing::Values(SwipeCase{"leftward raises right", {-200.0f, 0.0f}, 0.1f, Swipe::Right},
                      SwipeCase{"rightward raises left", {200.0f, 0.0f}, 0.1f, Swipe::Left},
                      SwipeCase{"up", {0.0f, 200.0f}, 0.1f, Swipe::Up},
                      SwipeCase{"down", {0.0f, -200.0f}, 0.1f, Swipe::Down},
                      SwipeCase{"44 degrees off left is still left", {-200.0f, 193.1f}, 0.1f, Swipe::Right},
                      SwipeCase{"46 degrees off left counts as up", {-200.0f, 207.1f}, 0.1f, Swipe::Up},
                      SwipeCase{"slow", {0.0f, 140.0f}, 0.1f, Swipe::None},            // 1400 px/s
                      SwipeCase{"just fast enough", {0.0f, 151.0f}, 0.1f, Swipe::Up},  // 1510 px/s
                      SwipeCase{"short", {0.0f, 60.0f}, 0.01f, Swipe::None},           // 60 px is not more than 60
                      SwipeCase{"just long enough", {0.0f, 61.0f}, 0.01f, Swipe::Up},
                      SwipeCase{"instant", {0.0f, 100.0f}, 0.0f, Swipe::Up},
                      SwipeCase{"no movement", {0.0f, 0.0f}, 0.0f, Swipe::None}),
    [](const ::testing::TestParamInfo<SwipeCase>& param_info) { return "Case" + std::to_string(param_info.index); });

TEST(SwipeClassifyTest, NarrowAngleLeavesDiagonalsUnclaimed) {
    ZBGameplay::SwipeDetector detector;
    detector.m_maxAngleDiff = 20.0f;
    // The diagonal lies 45 degrees from both up and right, outside the 20 allowed. At 283 px and
    // about 5660 px/s it passes the other limits, so the angle alone decides.
    EXPECT_EQ(detector.Classify({200.0f, 200.0f}, 0.05f), Swipe::None);
}

// Each list appends its own letter to one string, so a test checks which lists fired, how often
// and in what order. The letter names the list, not the way the finger went.
class SwipeDetectorTest : public testing_support::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        engine::Screen::SetSize(540, 960);
        input = &engine::InputSystem::Of(*world);
        detector = Make("Swipe")->AddComponent<ZBGameplay::SwipeDetector>();
        detector->m_onSwipeUp.AddListener([this] { fired += "U"; });
        detector->m_onSwipeDown.AddListener([this] { fired += "D"; });
        detector->m_onSwipeLeft.AddListener([this] { fired += "L"; });
        detector->m_onSwipeRight.AddListener([this] { fired += "R"; });
    }
    // The finger jumps to its end point in a single move, then rests there. Down and up are
    // processed the given number of frames apart, so 6 frames last 0.1 s. Use at least 2, so that
    // the move gets a frame of its own.
    void Flick(engine::Vector2 from, engine::Vector2 to, int frames) {
        input->Push(engine::InputEvent::Touch(engine::InputEvent::Kind::TouchDown, 1, from));
        Step();
        input->Push(engine::InputEvent::Touch(engine::InputEvent::Kind::TouchMove, 1, to));
        Step(frames - 1);
        input->Push(engine::InputEvent::Touch(engine::InputEvent::Kind::TouchUp, 1, to));
        Step();
    }
    engine::InputSystem* input = nullptr;
    ZBGameplay::SwipeDetector* detector = nullptr;
    std::string fired;
};

TEST_F(SwipeDetectorTest, FlicksOfTheFingerRaiseTheirLists) {
    Flick({270.0f, 300.0f}, {270.0f, 600.0f}, 6);  // 300 px in 0.1 s
    Flick({400.0f, 300.0f}, {100.0f, 300.0f}, 6);
    Flick({100.0f, 300.0f}, {400.0f, 300.0f}, 6);
    Flick({270.0f, 600.0f}, {270.0f, 300.0f}, 6);
    // The second flick goes left and raises R, the third goes right and raises L. Each covers 300
    // px in 0.1 s, or 3000 px/s.
    EXPECT_EQ(fired, "URLD");
}

TEST_F(SwipeDetectorTest, SlowDragRaisesNothing) {
    // The same distance as a valid flick, but at 600 px/s it is under the speed limit.
    Flick({270.0f, 300.0f}, {270.0f, 600.0f}, 30);  // 300 px in 0.5 s
    EXPECT_EQ(fired, "");
}

TEST_F(SwipeDetectorTest, FlickStartingOnTheUiRaisesNothing) {
    // Each press now counts as a press on the UI, so a flick that would otherwise raise U is
    // dropped from its start.
    input->SetPressHitTest([](engine::Vector2) { return true; });
    Flick({270.0f, 300.0f}, {270.0f, 600.0f}, 6);
    EXPECT_EQ(fired, "");
}

}  // namespace
