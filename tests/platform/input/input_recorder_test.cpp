// The recorder of --record: what a live frame sequence turns into, and that the script
// it writes replays the very frames the game saw, pixel for pixel and frame for frame.
#include "platform/input/input_recorder.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/input/input_system.h"
#include "platform/window/screen.h"
#include "support/world_fixture.h"

namespace {

using engine::InputEvent;
using K = engine::InputEvent::Kind;

// What the game reads of one frame's input, exactly.
struct FrameInput {
    bool pressed = false, held = false, released = false;
    float x = 0.0f, y = 0.0f;
    std::vector<std::string> keys;
    // Compares floats exactly, so a position that loses even its last bit on the way through the
    // JSON text fails the replay tests.
    bool operator==(const FrameInput&) const = default;
};

// Reduces the input system to what a game could notice in a frame, so live and replayed runs can
// be compared as plain values.
FrameInput Read(const engine::InputSystem& input) {
    FrameInput f;
    f.pressed = input.PointerPressed();
    f.held = input.PointerHeld();
    f.released = input.PointerReleased();
    // Where the pointer is matters only while it is down or at its release.
    if (f.held || f.released) {
        f.x = input.PointerPosition().x;
        f.y = input.PointerPosition().y;
    }
    f.keys = input.keysPressed();
    return f;
}

// Frames of uneven length, as a window on the wall clock steps them.
float FrameTime(int frame) { return (frame % 3 == 0) ? 0.0213f : 0.0141f; }

class InputRecorderTest : public testing_support::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        // Positions are recorded as fractions of the screen, so the size has to be known before
        // the first event is captured.
        engine::Screen::SetSize(540, 960);
    }

    // Plays frames live: before frame i, feed(i, input) pushes what the window would.
    std::vector<FrameInput> PlayLive(int frames, const std::function<void(int, engine::InputSystem&)>& feed) {
        engine::InputSystem& input = engine::InputSystem::Of(*world);
        std::vector<FrameInput> seen;
        for (int i = 0; i < frames; ++i) {
            feed(i, input);
            // Taken before the step because the recorder needs both clocks: events normally get
            // the time after the step, and a window's escape gets this earlier one.
            const double before = world->time().unscaledTime;
            world->Step(FrameTime(i));
            // Must follow the step, since the step turns the pushed events into the frame's state
            // that is captured here. False leaves out the special timing of a window's escape.
            recorder.CaptureFrame(input, world->time().unscaledTime, before, false);
            // Frame lengths are stored beside the events; without them a replay could not step the
            // same uneven clock, and events could land on other frames.
            recorder.AddFrameTime(FrameTime(i));
            seen.push_back(Read(input));
        }
        return seen;
    }

    // Plays the recording in a fresh world, stepping its frame times.
    std::vector<FrameInput> Replay(int frames) {
        engine::ScriptedFinger::RunSettings screen;
        screen.width = 540;
        screen.height = 960;
        std::string error;
        auto finger = engine::ScriptedFinger::Parse(recorder.ToJson(screen), "recording.json", error);
        EXPECT_TRUE(finger) << error;
        // ASSERT_TRUE returns void and cannot be used in a function with a result, so failure is
        // recorded above and an empty list is returned here.
        if (!finger) return {};
        // A copy, taken before the finger is moved into the input system below.
        const std::vector<float> times = finger->settings().frameTimes;
        // The new world has a new input system, so no held button or key carries over from the
        // live run. The recorder belongs to the fixture and survives the swap.
        world = std::make_unique<engine::World>(42);
        engine::InputSystem& input = engine::InputSystem::Of(*world);
        input.SetSource(std::move(finger));
        std::vector<FrameInput> seen;
        for (int i = 0; i < frames; ++i) {
            // at() throws if the recording holds fewer frame times than the live run had frames,
            // so a short recording cannot pass unnoticed.
            world->Step(times.at(static_cast<size_t>(i)));
            seen.push_back(Read(input));
        }
        return seen;
    }

    engine::InputRecorder recorder;
};

TEST_F(InputRecorderTest, AMouseDragWithKeysReplaysFrameForFrame) {
    const int frames = 40;
    const std::vector<FrameInput> live = PlayLive(frames, [](int i, engine::InputSystem& input) {
        // A press and a move in one burst (the move waits a frame), odd sub-pixel
        // positions as a high-DPI window gives them, keys while dragging, a quick tap.
        if (i == 2) {
            input.Push(InputEvent::Mouse(K::MouseDown, 0, {100.0f, 200.0f}));
            input.Push(InputEvent::Mouse(K::MouseMove, 0, {103.37f, 211.9f}));
        }
        const float step = static_cast<float>(i);
        // One move in each of frames 4 to 19; frame 4 gives (131.77, 14.2), a position between
        // pixels.
        if (i > 3 && i < 20)
            input.Push(InputEvent::Mouse(K::MouseMove, 0, {103.37f + 7.1f * step, 1.0f + 3.3f * step}));
        if (i == 8) input.Push(InputEvent::Key(K::KeyDown, "a"));
        if (i == 9) input.Push(InputEvent::Key(K::KeyUp, "a"));
        // Down and up arrive together, so the game sees the release a frame later, and the
        // recording must repeat that delay. The mouse tap at frame 30 does the same in the bottom
        // left corner, where x is exactly 0.
        if (i == 12) {
            input.Push(InputEvent::Key(K::KeyDown, "space"));
            input.Push(InputEvent::Key(K::KeyUp, "space"));
        }
        if (i == 22) input.Push(InputEvent::Mouse(K::MouseUp, 0, {539.0f, 0.5f}));
        if (i == 30) {
            input.Push(InputEvent::Mouse(K::MouseDown, 0, {0.0f, 959.0f}));
            input.Push(InputEvent::Mouse(K::MouseUp, 0, {0.0f, 959.0f}));
        }
    });
    // These two checks make sure the live run saw a press and a release, so the comparison below
    // cannot succeed on two idle runs.
    ASSERT_TRUE(live[2].pressed);
    ASSERT_TRUE(live[23].released || live[22].released);
    EXPECT_EQ(Replay(frames), live);
}

// Frame 1 presses, frame 4 moves, frame 5 repeats the same position and frame 7 lifts there. The
// repeat must leave no event, which makes three in all.
TEST_F(InputRecorderTest, WritesOneEventPerChangeAndNothingForAStillFinger) {
    PlayLive(10, [](int i, engine::InputSystem& input) {
        if (i == 1) input.Push(InputEvent::Touch(K::TouchDown, 5, {270.0f, 480.0f}));
        if (i == 4) input.Push(InputEvent::Touch(K::TouchMove, 5, {270.0f, 600.0f}));
        if (i == 5) input.Push(InputEvent::Touch(K::TouchMove, 5, {270.0f, 600.0f}));
        if (i == 7) input.Push(InputEvent::Touch(K::TouchUp, 5, {270.0f, 600.0f}));
    });
    std::string kinds;
    for (const auto& e : recorder.events())
        kinds += e.type == engine::ScriptedFinger::Type::Down   ? "D"
                 : e.type == engine::ScriptedFinger::Type::Move ? "M"
                 : e.type == engine::ScriptedFinger::Type::Up   ? "U"
                                                                : "K";
    EXPECT_EQ(kinds, "DMU");
    ASSERT_EQ(recorder.events().size(), 3u);
    EXPECT_FLOAT_EQ(recorder.events()[0].x, 0.5f);
    EXPECT_FLOAT_EQ(recorder.events()[0].y, 0.5f);
    // Recorded y runs upwards from the bottom edge while input y runs downwards: 1 - 600 / 960 =
    // 0.375. The press at half height reads 0.5 either way, so this is the line that proves the
    // flip.
    EXPECT_FLOAT_EQ(recorder.events()[1].y, 0.375f);
}

// Both keys go down in the same frame, but with the last argument true the escape gets the clock
// from before the step and the letter the clock after it. Escape also comes first in the list,
// which keeps the times in order.
TEST_F(InputRecorderTest, AWindowsEscapeIsWrittenOnTheFrameBefore) {
    engine::InputSystem& input = engine::InputSystem::Of(*world);
    // Moves the clock off zero, so there is an earlier frame to write the escape on.
    Step(3);
    const double before = world->time().unscaledTime;
    input.Push(InputEvent::Key(K::KeyDown, "escape"));
    input.Push(InputEvent::Key(K::KeyDown, "a"));
    world->Step(1.0f / 60.0f);
    recorder.CaptureFrame(input, world->time().unscaledTime, before, true);
    ASSERT_EQ(recorder.events().size(), 2u);
    EXPECT_EQ(recorder.events()[0].key, "escape");
    EXPECT_DOUBLE_EQ(recorder.events()[0].t, before);
    EXPECT_EQ(recorder.events()[1].key, "a");
    EXPECT_DOUBLE_EQ(recorder.events()[1].t, world->time().unscaledTime);
}

// The press at (135, 720) on 540 x 960 is a quarter across and a quarter up from the bottom. On
// 1080 x 1920 that gives x = 0.25 * 1080 = 270 and y = 0.75 * 1920 = 1440.
TEST_F(InputRecorderTest, OnAnotherScreenSizeTheFractionsPlace) {
    PlayLive(3, [](int i, engine::InputSystem& input) {
        if (i == 1) input.Push(InputEvent::Touch(K::TouchDown, 1, {135.0f, 720.0f}));
    });
    engine::ScriptedFinger::RunSettings recorded;
    recorded.width = 540;
    recorded.height = 960;
    std::string error;
    auto finger = engine::ScriptedFinger::Parse(recorder.ToJson(recorded), "r.json", error);
    ASSERT_TRUE(finger) << error;
    // Set after the JSON is written and before the replay, so the fractions are turned back into
    // pixels of the new size.
    engine::Screen::SetSize(1080, 1920);
    world = std::make_unique<engine::World>(42);
    engine::InputSystem& input = engine::InputSystem::Of(*world);
    input.SetSource(std::move(finger));
    Step(3);
    ASSERT_TRUE(input.PointerHeld());
    EXPECT_EQ(input.PointerPosition().x, 270.0f);
    EXPECT_EQ(input.PointerPosition().y, 1440.0f);
}

// The last argument flips the axis, so the edges swap: -30 is held to 0 without it and to 1 with
// it, and a position past the far end gives the reverse.
TEST(InputRecorderFractionTest, PositionsOffTheScreenAreHeldToItsEdges) {
    EXPECT_EQ(engine::InputRecorder::FractionFor(-30.0f, 540.0f, false), 0.0f);
    EXPECT_EQ(engine::InputRecorder::FractionFor(600.0f, 540.0f, false), 1.0f);
    EXPECT_EQ(engine::InputRecorder::FractionFor(-30.0f, 960.0f, true), 1.0f);
    EXPECT_EQ(engine::InputRecorder::FractionFor(1000.0f, 960.0f, true), 0.0f);
}

TEST(InputRecorderJsonTest, TheHeadCarriesTheRunsSettingsAndLoadsBack) {
    engine::InputRecorder recorder;
    recorder.AddFrameTime(0.0171f);
    engine::ScriptedFinger::RunSettings settings;
    // The largest 64-bit unsigned value. A double cannot hold it and would round it up to 2^64, so
    // the seed must pass through the JSON as an integer.
    settings.seed = 18446744073709551615ull;
    settings.level = 2;
    settings.stage = 1;
    settings.frames = 1;
    settings.width = 1080;
    settings.height = 1920;
    std::string error;
    auto finger = engine::ScriptedFinger::Parse(recorder.ToJson(settings), "r.json", error);
    ASSERT_TRUE(finger) << error;
    const auto& s = finger->settings();
    EXPECT_EQ(s.seed, settings.seed);
    EXPECT_EQ(s.level, 2);
    EXPECT_EQ(s.stage, 1);
    EXPECT_EQ(s.frames, 1);
    EXPECT_EQ(s.width, 1080);
    EXPECT_EQ(s.height, 1920);
    ASSERT_EQ(s.frameTimes.size(), 1u);
    // Exact equality on purpose: a frame time that came back slightly different would let the
    // replay clock drift from the live one.
    EXPECT_EQ(s.frameTimes[0], 0.0171f);
    // A recording with no events at all is valid and still carries its settings.
    EXPECT_TRUE(finger->events().empty());
}

}  // namespace
