// The replayed finger of --input: when each event fires, what the frame sees, and
// every way a file is refused.
#include "platform/input/scripted_finger.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/window/screen.h"
#include "support/world_fixture.h"

namespace {

// The screen is fixed at 540 by 960 so that positions given as fractions come out as known pixels.
// A test calls Attach once and then moves time on with Run or Step; each step is one frame of 1/60
// s.
class ScriptedFingerTest : public testing_support::WorldFixture {
protected:
    // The base fixture goes first because the input system is taken from its world.
    void SetUp() override {
        WorldFixture::SetUp();
        engine::Screen::SetSize(540, 960);
        input = &engine::InputSystem::Of(*world);
    }
    // Parses the text and hands ownership of the finger to the input system. A fatal assertion
    // leaves only this helper, so after a refused text the calling test still runs on, with no new
    // source set.
    void Attach(const std::string& json) {
        std::string error;
        auto finger = engine::ScriptedFinger::Parse(json, "finger.json", error);
        ASSERT_TRUE(finger) << error;
        input->SetSource(std::move(finger));
    }
    // One letter per frame: P pressed (and held), H held, R released, - nothing.
    std::string Run(int frames) {
        std::string s;
        for (int i = 0; i < frames; ++i) {
            Step();
            // The order of the checks matters. A pointer is also held on the frame it goes down,
            // so asking for held first would hide the P.
            s += input->PointerPressed() ? 'P' : input->PointerReleased() ? 'R' : input->PointerHeld() ? 'H' : '-';
        }
        return s;
    }
    engine::InputSystem* input = nullptr;
};

// The Run calls add up: 2 + 1 frames reach frame 3, where the finger goes down, 2 + 1 more reach
// the move on frame 6, and the next 2 + 1 reach the lift on frame 9. The pixel height is (1 - y) *
// 960, so y 0.25 gives 720 and y 0 gives 960.
TEST_F(ScriptedFingerTest, EventsFireOnTheFrameTheirTimeIsReached) {
    // Frame k ends at k/60 s: 0.05 s is frame 3, 0.1 s frame 6, 0.15 s frame 9.
    Attach(R"([{"t": 0.05, "type": "down", "x": 0.5, "y": 0.25},
               {"t": 0.1, "type": "move", "x": 1.0, "y": 0.0},
               {"t": 0.15, "type": "up"}])");
    EXPECT_EQ(Run(2), "--");
    EXPECT_EQ(Run(1), "P");
    EXPECT_EQ(input->PointerPosition(), (engine::Vector2{270.0f, 720.0f}));  // y counted from the bottom
    ASSERT_EQ(input->touchCount(), 1);
    EXPECT_EQ(input->touches()[0].id, engine::ScriptedFinger::kTouchId);
    EXPECT_EQ(Run(2), "HH");
    EXPECT_EQ(input->PointerPosition(), (engine::Vector2{270.0f, 720.0f}));  // held where it went down
    EXPECT_EQ(Run(1), "H");
    EXPECT_EQ(input->PointerPosition(), (engine::Vector2{540.0f, 960.0f}));
    EXPECT_EQ(Run(2), "HH");
    EXPECT_EQ(Run(1), "R");
    EXPECT_EQ(input->PointerPosition(), (engine::Vector2{540.0f, 960.0f}));  // lifted where it was
    EXPECT_EQ(Run(3), "---");
    // The cast is unchecked and holds only because Attach made a ScriptedFinger the source.
    EXPECT_TRUE(static_cast<engine::ScriptedFinger*>(input->source())->finished());
}

// All four events are due by the end of the first frame, 0.0167 s, yet only one press or release
// is shown per frame. The rest wait their turn: down on frame 1, up on 2, down on 3, up on 4, and
// nothing is left for frame 5.
TEST_F(ScriptedFingerTest, TapsShorterThanAFrameAreStillSeenHeldForAFrame) {
    Attach(R"([{"t": 0, "type": "down", "x": 0.1, "y": 0.1},
               {"t": 0.001, "type": "up"},
               {"t": 0.002, "type": "down", "x": 0.9, "y": 0.9},
               {"t": 0.003, "type": "up", "x": 0.8, "y": 0.9}])");
    EXPECT_EQ(Run(5), "PRPR-");
    // This lift has its own position, which replaces the one of the second down: x is 0.8 * 540 =
    // 432 and y is (1 - 0.9) * 960 = 96. The height allows a small error because 0.9 and 0.1 have
    // no exact float.
    EXPECT_FLOAT_EQ(input->PointerPosition().x, 0.8f * 540.0f);
    EXPECT_NEAR(input->PointerPosition().y, 0.1f * 960.0f, 1e-3f);
}

// The script says "A" while the queries say "a", so the name must be lower-cased on the way in.
// The time 0.02 s lies between the ends of frame 1 (0.0167 s) and frame 2 (0.0333 s), so the press
// shows on frame 2, the release on frame 3, and frame 4 has neither.
TEST_F(ScriptedFingerTest, KeysArePressedForOneFrame) {
    Attach(R"([{"t": 0.02, "type": "key", "key": "A"}])");
    Step();  // 1/60 s: not yet
    EXPECT_FALSE(input->GetKey("a"));
    Step();
    EXPECT_TRUE(input->GetKeyDown("a"));
    EXPECT_TRUE(input->GetKey("a"));
    Step();
    EXPECT_TRUE(input->GetKeyUp("a"));
    EXPECT_FALSE(input->GetKey("a"));
    Step();
    EXPECT_FALSE(input->GetKeyUp("a"));
}

TEST_F(ScriptedFingerTest, ReplayFollowsUnscaledTimeSoAPauseDoesNotStopIt) {
    Attach(R"([{"t": 0.05, "type": "down", "x": 0.5, "y": 0.5}])");
    // With a time scale of 0 the scaled clock stands still. The press can arrive on frame 3 only
    // if the replay reads the unscaled one.
    world->time().timeScale = 0.0f;
    EXPECT_EQ(Run(3), "--P");
}

// The size differs from the one in SetUp, so the result shows which one was used: 0.25 * 1000 =
// 250 and (1 - 0.75) * 2000 = 500.
TEST_F(ScriptedFingerTest, PositionsFollowTheScreenSizeOfTheFrame) {
    engine::Screen::SetSize(1000, 2000);
    Attach(R"([{"t": 0, "type": "down", "x": 0.25, "y": 0.75}])");
    Step();
    EXPECT_EQ(input->PointerPosition(), (engine::Vector2{250.0f, 500.0f}));
    // The screen size belongs to no fixture object, so it is put back for whatever runs next.
    engine::Screen::SetSize(540, 960);
}

// An empty script is valid. The second text stays on the edge of several rules: two events may
// share one time, 0 and 1 both count as inside the range, and a lift may leave out its position,
// which hasPosition then records as false.
TEST(ScriptedFingerParseTest, AcceptsAnEmptyListAndOptionalUpPosition) {
    std::string error;
    EXPECT_TRUE(engine::ScriptedFinger::Parse("[]", "f.json", error)) << error;
    auto finger = engine::ScriptedFinger::Parse(
        R"([{"t":0,"type":"down","x":0,"y":1},{"t":0,"type":"up"},{"t":1,"type":"down","x":1,"y":0}])", "f.json",
        error);
    ASSERT_TRUE(finger) << error;
    EXPECT_EQ(finger->events().size(), 3u);
    EXPECT_FALSE(finger->events()[1].hasPosition);
}

// Holds bare pointers, so the text behind them must outlive every test that uses the row.
struct MalformedCase {
    const char* json;
    const char* message;
};

class ScriptedFingerMalformedTest : public ::testing::TestWithParam<MalformedCase> {};

// The whole message is compared, so its wording, the file name passed to Parse and the event index
// counted from 0 are all part of what is promised.
TEST_P(ScriptedFingerMalformedTest, IsRefusedNamingTheEventAndField) {
    std::string error;
    EXPECT_FALSE(engine::ScriptedFinger::Parse(GetParam().json, "finger.json", error));
    EXPECT_EQ(error, GetParam().message);
}

// A valid first event that puts the finger down. A move or lift after it is then legal in itself,
// and only the field under test can be the reason for a refusal. Being constexpr, it is ready
// before the tables below are built at start-up.
constexpr const char* kDown = R"({"t": 0, "type": "down", "x": 0.5, "y": 0.5})";

// Puts the text under test at index 1, which is why most of the expected messages speak of event
// 1.
std::string WithDown(const std::string& second) { return std::string("[") + kDown + ", " + second + "]"; }

// The list is built on the first call, which comes from the initialiser of kMalformed, and is not
// changed afterwards. That keeps the c_str() pointers taken from it valid while the tests run.
const std::vector<std::string>& Texts() {
    // kMalformed refers to these by position. A text put in the middle shifts the ones after it,
    // so a new one belongs at the end together with its own row.
    static const std::vector<std::string> texts = {
        WithDown(R"({"t": 1, "type": "move", "x": 1.5, "y": 0.5})"),
        WithDown(R"({"t": 1, "type": "move", "x": -0.1, "y": 0.5})"),
        WithDown(R"({"t": 1, "type": "move", "x": "0.5", "y": 0.5})"),
        WithDown(R"({"t": 1, "type": "move", "y": 0.5})"),
        WithDown(R"({"t": 1, "type": "move", "x": 0.5, "y": 2})"),
        WithDown(R"({"t": 1, "type": "move", "x": 0.5})"),
        WithDown(R"({"t": 1, "type": "up", "x": 0.5, "y": true})"),
        WithDown(R"({"t": -1, "type": "up"})"),
        WithDown(R"({"type": "up"})"),
        WithDown(R"({"t": "soon", "type": "up"})"),
        R"([{"t": 1, "type": "down", "x": 0.5, "y": 0.5}, {"t": 0.5, "type": "up"}])",
        WithDown(R"({"t": 1, "type": "tap"})"),
        WithDown(R"({"t": 1})"),
        WithDown(R"({"t": 1, "type": "key"})"),
        WithDown(R"({"t": 1, "type": "key", "key": ""})"),
        WithDown(R"({"t": 1, "type": "key", "key": 4})"),
        WithDown(R"({"t": 1, "type": "key", "key": "a", "x": 0.5})"),
        WithDown(R"({"t": 1, "type": "up", "key": "a"})"),
        WithDown(R"({"t": 1, "type": "up", "z": 3})"),
        WithDown(R"(17)"),
        WithDown(kDown),
        R"([{"t": 0, "type": "move", "x": 0.5, "y": 0.5}])",
        R"([{"t": 0, "type": "up"}])",
        R"({"t": 0, "type": "down"})",
    };
    return texts;
}

// Row n expects the message for text n. A missing field gets the same message as a wrong one: text
// 3 has no x and text 0 has x 1.5, and both are told the range. Texts 21 and 22 have no down in
// front of them, so their messages name event 0, and text 23 is refused before there is an event
// to name.
const MalformedCase kMalformed[] = {
    {Texts()[0].c_str(), "finger.json: event 1: 'x' must be a number from 0 to 1"},
    {Texts()[1].c_str(), "finger.json: event 1: 'x' must be a number from 0 to 1"},
    {Texts()[2].c_str(), "finger.json: event 1: 'x' must be a number from 0 to 1"},
    {Texts()[3].c_str(), "finger.json: event 1: 'x' must be a number from 0 to 1"},
    {Texts()[4].c_str(), "finger.json: event 1: 'y' must be a number from 0 to 1"},
    {Texts()[5].c_str(), "finger.json: event 1: 'y' must be a number from 0 to 1"},
    {Texts()[6].c_str(), "finger.json: event 1: 'y' must be a number from 0 to 1"},
    {Texts()[7].c_str(), "finger.json: event 1: 't' must be a number of seconds from 0"},
    {Texts()[8].c_str(), "finger.json: event 1: 't' must be a number of seconds from 0"},
    {Texts()[9].c_str(), "finger.json: event 1: 't' must be a number of seconds from 0"},
    {Texts()[10].c_str(), "finger.json: event 1: 't' must not be earlier than the event before it"},
    {Texts()[11].c_str(), "finger.json: event 1: 'type' must be one of \"down\", \"move\", \"up\", \"key\""},
    {Texts()[12].c_str(), "finger.json: event 1: 'type' must be one of \"down\", \"move\", \"up\", \"key\""},
    {Texts()[13].c_str(), "finger.json: event 1: 'key' must be a key name such as \"a\""},
    {Texts()[14].c_str(), "finger.json: event 1: 'key' must be a key name such as \"a\""},
    {Texts()[15].c_str(), "finger.json: event 1: 'key' must be a key name such as \"a\""},
    {Texts()[16].c_str(), "finger.json: event 1: 'x' is not used by a \"key\" event"},
    {Texts()[17].c_str(), "finger.json: event 1: 'key' is only used by a \"key\" event"},
    {Texts()[18].c_str(), "finger.json: event 1: unknown field 'z'"},
    {Texts()[19].c_str(),
     "finger.json: event 1: must be an object such as {\"t\": 0, \"type\": \"down\", \"x\": 0.5, \"y\": 0.5}"},
    {Texts()[20].c_str(), "finger.json: event 1: 'type' is \"down\" but the finger is already down"},
    {Texts()[21].c_str(), "finger.json: event 0: 'type' is \"move\" but the finger is up (no \"down\" before it)"},
    {Texts()[22].c_str(), "finger.json: event 0: 'type' is \"up\" but the finger is already up"},
    {Texts()[23].c_str(), "finger.json: must be a JSON array of events"},
};

// Each row becomes its own test, and its index ends the test's name, so a failure ending in /16 is
// the "key" event with an x.
INSTANTIATE_TEST_SUITE_P(Files, ScriptedFingerMalformedTest, ::testing::ValuesIn(kMalformed));

// The text breaks off inside its first object. Searching backwards from position 0 can match only
// at the very start, so the first check means "begins with". Of the parser's own words only the
// line number is required.
TEST(ScriptedFingerParseTest, InvalidJsonNamesTheFileAndPlace) {
    std::string error;
    EXPECT_FALSE(engine::ScriptedFinger::Parse("[{\"t\": 0,", "finger.json", error));
    EXPECT_EQ(error.rfind("finger.json: is not valid JSON: ", 0), 0u) << error;
    EXPECT_NE(error.find("line 1"), std::string::npos) << error;
}

// Load names the path it was given in its message, whereas Parse is told which name to use.
TEST(ScriptedFingerParseTest, LoadReadsAFileAndNamesAMissingOne) {
    std::string error;
    auto finger = engine::ScriptedFinger::Load(std::string(AISLEMOB_TEST_DATA_DIR) + "/input/drag_up.json", error);
    ASSERT_TRUE(finger) << error;
    EXPECT_FALSE(finger->events().empty());
    EXPECT_FALSE(engine::ScriptedFinger::Load("/no/such/finger.json", error));
    EXPECT_EQ(error, "/no/such/finger.json: cannot be read");
}

}  // namespace

namespace {

// The object form wraps the same event list and adds settings beside it. The key is already lower
// case in the stored event, so the change happens during parsing and not when a key is asked for.
TEST(ScriptedFingerRecordingTest, AnObjectWithEventsCarriesTheRunsSettings) {
    std::string error;
    auto finger = engine::ScriptedFinger::Parse(
        R"({"seed": 7, "level": 1, "stage": 2, "frames": 90, "width": 1080, "height": 1920,
            "frameTimes": [0.02, 0.015], "events": [{"t": 0.5, "type": "key", "key": "A"}]})",
        "rec.json", error);
    ASSERT_TRUE(finger) << error;
    // A reference into the finger, valid only as long as the finger lives.
    const auto& s = finger->settings();
    EXPECT_EQ(s.seed, 7u);
    EXPECT_EQ(s.level, 1);
    EXPECT_EQ(s.stage, 2);
    EXPECT_EQ(s.frames, 90);
    EXPECT_EQ(s.width, 1080);
    EXPECT_EQ(s.height, 1920);
    EXPECT_EQ(s.frameTimes, (std::vector<float>{0.02f, 0.015f}));
    ASSERT_EQ(finger->events().size(), 1u);
    EXPECT_EQ(finger->events()[0].key, "a");
}

// The bare array has no place for settings, so the ones tested here read as false and the list of
// frame times is empty.
TEST(ScriptedFingerRecordingTest, APlainListSaysNothingOfTheRun) {
    std::string error;
    auto finger = engine::ScriptedFinger::Parse(R"([{"t": 0, "type": "down", "x": 0.5, "y": 0.5}])", "f.json", error);
    ASSERT_TRUE(finger) << error;
    EXPECT_FALSE(finger->settings().seed);
    EXPECT_FALSE(finger->settings().level);
    EXPECT_FALSE(finger->settings().frames);
    EXPECT_TRUE(finger->settings().frameTimes.empty());
}

struct BadRecording {
    const char* text;
    const char* error;
};

class ScriptedFingerBadRecordingTest : public ::testing::TestWithParam<BadRecording> {};

// A field of the recording itself is named without an index, while a field inside an event keeps
// its "event 0" part.
TEST_P(ScriptedFingerBadRecordingTest, IsRefusedNamingTheField) {
    std::string error;
    EXPECT_FALSE(engine::ScriptedFinger::Parse(GetParam().text, "rec.json", error));
    EXPECT_EQ(error, GetParam().error);
}

// Settings that come in pairs are refused when one is alone. To reach a range check a row must
// therefore give both: width 32 comes with a height, and level 1.5 with a stage. The px and py of
// an event must both be numbers and need x and y beside them. The last row shows that the finger's
// up and down rules hold inside the object form too.
const BadRecording kBadRecordings[] = {
    {R"({"events": {}})", "rec.json: 'events' must be a JSON array of events"},
    {R"({"sead": 1, "events": []})", "rec.json: unknown field 'sead'"},
    {R"({"seed": -1, "events": []})", "rec.json: 'seed' must be a non-negative whole number"},
    {R"({"seed": "7", "events": []})", "rec.json: 'seed' must be a non-negative whole number"},
    {R"({"level": 1, "events": []})", "rec.json: 'level' and 'stage' go together"},
    {R"({"level": 1.5, "stage": 0, "events": []})", "rec.json: 'level' must be a whole number from 0 to 1000000"},
    {R"({"frames": -3, "events": []})", "rec.json: 'frames' must be a whole number from 0 to 9223372036854775807"},
    {R"({"width": 32, "height": 960, "events": []})", "rec.json: 'width' must be a whole number from 64 to 8192"},
    {R"({"width": 540, "events": []})", "rec.json: 'width' and 'height' go together"},
    {R"({"frameTimes": 0.1, "events": []})", "rec.json: 'frameTimes' must be a list of seconds"},
    {R"({"frameTimes": [0.01, -1], "events": []})",
     "rec.json: 'frameTimes' entry 1 must be a number of seconds from 0 to 60"},
    {R"({"events": [{"t": 0, "type": "down", "x": 0.5, "y": 0.5, "px": 270}]})",
     "rec.json: event 0: 'px' and 'py' must both be numbers of pixels"},
    {R"({"events": [{"t": 0, "type": "down", "x": 0.5, "y": 0.5, "px": 270, "py": "1"}]})",
     "rec.json: event 0: 'px' and 'py' must both be numbers of pixels"},
    {R"({"events": [{"t": 0, "type": "key", "key": "a", "px": 1, "py": 1}]})",
     "rec.json: event 0: 'px' and 'py' go with 'x' and 'y'"},
    {R"({"events": [{"t": 0, "type": "up"}]})", "rec.json: event 0: 'type' is \"up\" but the finger is already up"},
};

INSTANTIATE_TEST_SUITE_P(Files, ScriptedFingerBadRecordingTest, ::testing::ValuesIn(kBadRecordings));

}  // namespace
