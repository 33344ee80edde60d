// ZBInput through the publisher layer, InputExtension, ControlFTUE.
#include <gtest/gtest.h>

#include "crowd/control/control_ftue.h"
#include "crowd/control/input_extension.h"
#include "crowd/control/zb_input.h"
#include "flow/gameplay_events.h"
#include "flow/round_control.h"
#include "platform/input/input_system.h"
#include "platform/publisher/orvane_input_bridge.h"
#include "platform/window/screen.h"
#include "support/world_fixture.h"

namespace {

using engine::InputEvent;
using K = engine::InputEvent::Kind;
using ZBGameplay::ZBInput;

// Follows pointer state from queued input events through the installed provider to the game's
// static queries, and a tutorial event through RoundControl to the round. Pushed events become
// readable after a tick, and edge states last for that tick alone. The tests also cover absence:
// without a world the queries return neutral values, and without a round the tutorial event
// changes nothing. FakeRound stands in for the round and counts the starts it is asked for.
class InputQueriesTest : public testing_support::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        // Width and height differ, so dividing by the wrong one gives a different result.
        engine::Screen::SetSize(400, 800);
        engine::InstallOrvaneInputProvider();
        input = &engine::InputSystem::Of(*world);
    }
    void TearDown() override {
        WorldFixture::TearDown();
        engine::Screen::SetSize(540, 960);
    }
    engine::InputSystem* input = nullptr;
};

TEST_F(InputQueriesTest, ZBInputReadsThePointerButtonsThroughThePublisherLayer) {
    input->Push(InputEvent::Mouse(K::MouseDown, 0, {1.0f, 1.0f}));
    Step();
    EXPECT_TRUE(ZBInput::GetMouseButtonDown(0));
    // In the tick of the press both the edge and the held state are true; one tick later only the
    // held state remains.
    EXPECT_TRUE(ZBInput::GetMouseButton(0));
    EXPECT_FALSE(ZBInput::GetMouseButtonUp(0));
    EXPECT_FALSE(ZBInput::GetMouseButton(1));
    Step();
    EXPECT_FALSE(ZBInput::GetMouseButtonDown(0));
    EXPECT_TRUE(ZBInput::GetMouseButton(0));
    input->Push(InputEvent::Mouse(K::MouseUp, 0, {1.0f, 1.0f}));
    Step();
    EXPECT_TRUE(ZBInput::GetMouseButtonUp(0));
    EXPECT_FALSE(ZBInput::GetMouseButton(0));
}

// A plain TEST, because the fixture would create a world.
TEST(InputQueriesNoWorldTest, ZBInputWithoutAWorldReadsUp) {
    engine::InstallOrvaneInputProvider();
    // A world left by an earlier test would make the checks below pass or fail for the wrong
    // reason.
    ASSERT_EQ(engine::World::Current(), nullptr);
    EXPECT_FALSE(ZBInput::GetMouseButton(0));
    EXPECT_EQ(ZBGameplay::InputExtension::unescaledMousePosition(), engine::Vector2::zero());
}

TEST_F(InputQueriesTest, UnescaledMousePositionDividesBothAxesByTheWidth) {
    input->Push(InputEvent::Mouse(K::MouseMove, 0, {200.0f, 600.0f}));
    Step();
    engine::Vector2 p = ZBGameplay::InputExtension::unescaledMousePosition();
    // 200 / 400 = 0.5 and 600 / 400 = 1.5. Dividing y by the height would give 0.75, so y may
    // exceed 1 on a tall screen.
    EXPECT_FLOAT_EQ(p.x, 0.5f);
    EXPECT_FLOAT_EQ(p.y, 1.5f);
}

// The round the FTUE control reaches through RoundControl, counting what it is asked.
class FakeRound : public engine::Component, public RoundControl {
public:
    // Also decides GameIsPlaying(), which turns true with the first start.
    int started = 0;
    void StartGame() override { ++started; }
    void Restart() override {}
    void StageComplete() override {}
    void PauseGame() override {}
    void UnpauseGame() override {}
    bool GameIsPlaying() const override { return started > 0; }
    int64_t LevelTargetValue() const override { return 0; }
    bool GameIsAutoBanking() const override { return false; }
    int SizeOfMob() const override { return 0; }
    void RegisterDeliveryZone(engine::Component*) override {}
    void RegisterSpecialItem(engine::Component*) override {}

protected:
    // Registering in Awake makes the round available as soon as the component is added; the test
    // calls GOEvent() without a tick in between.
    void Awake() override { RoundControl::Register(*this); }
};

TEST_F(InputQueriesTest, ControlFtueStartsTheRound) {
    auto* round = Make("Round")->AddComponent<FakeRound>();
    Make("FTUE")->AddComponent<ControlFTUE>()->GOEvent();
    EXPECT_EQ(round->started, 1);
}

TEST_F(InputQueriesTest, ControlFtueWithoutARoundDoesNothingAndMakesNone) {
    const size_t before = world->objectCount();
    Make("FTUE")->AddComponent<ControlFTUE>()->GOEvent();
    // The one extra object is the FTUE object made here.
    EXPECT_EQ(world->objectCount(), before + 1) << "no round is made out of nothing";
    // Also shows that a round registered by an earlier test does not linger.
    EXPECT_EQ(RoundControl::Find(), nullptr);
}

}  // namespace
