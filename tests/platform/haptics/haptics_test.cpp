/*
 * Tests haptic pulses from the public calls down to the device, with a fake device that writes
 * each pulse into a vector of the fixture. A factory supplies that device when a manager is built,
 * so the factory has to be set before the world's manager is first fetched. Pulses come from
 * direct triggers, from timed bursts that advance as the world steps, and from pressing a
 * selectable control. The last tests check the desktop device alone and the manager's tie to its
 * world.
 */
#include "platform/haptics/haptics_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/audio/audio_test_support.h"
#include "platform/core/scene.h"
#include "platform/core/scene_manager.h"
#include "platform/haptics/haptics_base.h"
#include "platform/haptics/haptics_desktop.h"
#include "platform/publisher/orvane_haptics.h"

namespace {

using ZBHaptics::HapticsManager;
using ZBHaptics::HapticType;

// The manager owns the fake through a unique_ptr, so pulses go to a vector outside it that the
// test can read and clear at will.
struct FakeHaptics final : ZBHaptics::HapticsBase {
    FakeHaptics(bool isSupported, std::vector<HapticType>* sink) : supported(isSupported), pulses(sink) {}
    bool IsSupported() override { return supported; }
    void Trigger(HapticType type) override { pulses->push_back(type); }
    bool supported;
    std::vector<HapticType>* pulses;
};

class HapticsTest : public audio_test::AudioTest {
protected:
    void SetUp() override {
        AudioTest::SetUp();
        UseDevice(true);
    }
    void TearDown() override {
        // The factory captures the fixture's this pointer, so it must not stay installed once the
        // fixture is gone.
        HapticsManager::SetPlatformFactory({});
        AudioTest::TearDown();
    }
    // Affects managers built afterwards; one that already exists keeps the device it has.
    void UseDevice(bool supported) {
        HapticsManager::SetPlatformFactory(
            [this, supported] { return std::make_unique<FakeHaptics>(supported, &pulses); });
    }
    HapticsManager& Haptics() { return *engine::Orvane::Haptics().Manager(); }

    std::vector<HapticType> pulses;
};

TEST_F(HapticsTest, PulsesReachTheDeviceOnlyWhenSupportedAndEnabled) {
    struct Case {
        bool supported, enabled;
        size_t pulses;
    };
    // A pulse needs both flags, so one row in four expects one. GetSupported and GetEnabled still
    // report their own flag in each row, whatever the other says.
    const Case cases[] = {{true, true, 1}, {true, false, 0}, {false, true, 0}, {false, false, 0}};
    for (const Case& c : cases) {
        pulses.clear();
        UseDevice(c.supported);
        world = std::make_unique<engine::World>(3);  // a fresh manager asks the device again
        engine::Orvane::Core().SetBool("haptic_enabled", c.enabled);
        engine::Orvane::Haptics().Trigger(HapticType::HEAVY);
        EXPECT_EQ(pulses.size(), c.pulses) << c.supported << c.enabled;
        EXPECT_EQ(engine::Orvane::Haptics().GetSupported(), c.supported);
        EXPECT_EQ(engine::Orvane::Haptics().GetEnabled(), c.enabled);
    }
}

// Nothing is stored at first, so the first query shows the default. The flag is then changed
// behind the manager's back, straight in storage, which a value cached by the first query would
// miss.
TEST_F(HapticsTest, EnabledIsReadFromStorageOnEveryQueryAndDefaultsToOn) {
    EXPECT_TRUE(Haptics().Enabled());
    engine::Orvane::Core().SetBool("haptic_enabled", false);
    EXPECT_FALSE(Haptics().Enabled());
    Haptics().Trigger(HapticType::LIGHT);
    EXPECT_TRUE(pulses.empty());
}

TEST_F(HapticsTest, SettingEnabledStoresItAndReportsAPlayerInteraction) {
    audio_test::AnalyticsDir dir;
    engine::Orvane::Haptics().SetEnabled(false);
    // The fallback passed to GetBool is the opposite of the expected value, here and below, so a
    // key that was not stored fails the test.
    EXPECT_FALSE(engine::Orvane::Core().GetBool("haptic_enabled", true));
    engine::Orvane::Haptics().SetEnabled(true);
    EXPECT_TRUE(engine::Orvane::Core().GetBool("haptic_enabled", false));
    auto lines = dir.LinesWith("\"Haptics\"");
    // One line for each SetEnabled call, in call order: false first, then true.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("\"TOGGLED\""), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("\"false\""), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("\"true\""), std::string::npos) << lines[1];
}

TEST_F(HapticsTest, BurstOfNothingCompletesAtOnce) {
    int done = 0;
    // With a count of 0 the callback runs inside the call itself; the test takes no step before
    // checking it.
    engine::Orvane::Haptics().TriggerBurst(0, 0.1f, HapticType::MEDIUM, false, [&] { ++done; });
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(pulses.empty());
}

TEST_F(HapticsTest, BurstPulsesThenCompletes) {
    int done = 0;
    engine::Orvane::Haptics().TriggerBurst(4, 0.1f, HapticType::SUCCESS, false, [&] { ++done; });
    EXPECT_EQ(pulses.size(), 1u);  // the first pulse is immediate
    // A burst is done after the wait that follows its last pulse, not at the pulse, so the
    // callback is still pending here.
    EXPECT_EQ(done, 0);
    Step(60);  // four waits of at most 0.1 s each
    EXPECT_EQ(pulses, std::vector<HapticType>(4, HapticType::SUCCESS));
    EXPECT_EQ(done, 1);
}

// The wait is kept even when no pulse is sent, so code chained on the callback keeps its timing
// whatever the player's setting.
TEST_F(HapticsTest, BurstWithHapticsOffStillWaitsThenCompletes) {
    engine::Orvane::Core().SetBool("haptic_enabled", false);
    int done = 0;
    engine::Orvane::Haptics().TriggerBurst(3, 0.1f, HapticType::MEDIUM, false, [&] { ++done; });
    EXPECT_EQ(done, 0);
    Step(60);
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(pulses.empty());
}

TEST_F(HapticsTest, BurstCountsRealOrGameTimeAsAsked) {
    // A time scale of 0 stops game time while real time runs on. The burst that passes true counts
    // real time and ends after three waits of at most 0.2 s; the one that passes false stays in
    // its first wait.
    world->time().timeScale = 0.0f;
    int realDone = 0, gameDone = 0;
    engine::Orvane::Haptics().TriggerBurst(3, 0.2f, HapticType::LIGHT, true, [&] { ++realDone; });
    engine::Orvane::Haptics().TriggerBurst(3, 0.2f, HapticType::LIGHT, false, [&] { ++gameDone; });
    Step(60);
    EXPECT_EQ(realDone, 1);
    EXPECT_EQ(gameDone, 0);
}

TEST_F(HapticsTest, SelectionPulseRules) {
    struct Case {
        const char* what;
        bool enabled;
        bool pointerDown;
        bool selected;
        bool selectable;
        const char* tag;
        size_t pulses;
    };
    // The first row meets each condition and pulses. Rows two to six each break one condition and
    // expect silence, so a failure points at one rule. The last row changes the tag to one that
    // must make no difference.
    const Case cases[] = {
        {"pointer down on a selectable control", true, true, true, true, "Untagged", 1},
        {"haptics off", false, true, true, true, "Untagged", 0},
        {"pointer not down", true, false, true, true, "Untagged", 0},
        {"nothing selected", true, true, false, true, "Untagged", 0},
        {"not a control", true, true, true, false, "Untagged", 0},
        {"opted out by tag", true, true, true, true, "DontTriggerHaptic", 0},
        {"the click-sound tag does not stop the pulse", true, true, true, true, "DontTriggerAutoButtonSound", 1},
    };
    for (const Case& c : cases) {
        pulses.clear();
        engine::Orvane::Core().SetBool("haptic_enabled", c.enabled);
        // Fetched just so that the manager exists in this world before the step that should notice
        // the press.
        Haptics();
        engine::GameObject* button = Make("Button");
        button->SetTag(c.tag);
        engine::GameObject* selected = c.selected ? button : nullptr;
        bool selectable = c.selectable, down = c.pointerDown;
        // The hooks are static and hold these lambdas until Reset at the end of the row, so they
        // capture plain copies of the row's values.
        engine::UiInteraction::SetSelectedObjectProvider([selected] { return selected; });
        engine::UiInteraction::SetSelectableTest([selectable](const engine::GameObject&) { return selectable; });
        engine::UiInteraction::SetPointerDownProvider([down] { return down; });
        Step();
        EXPECT_EQ(pulses.size(), c.pulses) << c.what;
        if (!pulses.empty()) {
            EXPECT_EQ(pulses[0], HapticType::SELECTION) << c.what;
        }
        engine::UiInteraction::Reset();
    }
}

TEST_F(HapticsTest, UnsupportedDeviceGivesNoSelectionPulseEither) {
    // Replaces the supported device from SetUp in time, because no manager has been fetched yet in
    // this test.
    UseDevice(false);
    Haptics();
    engine::GameObject* button = Make("Button");
    engine::UiInteraction::SetSelectedObjectProvider([button] { return button; });
    engine::UiInteraction::SetSelectableTest([](const engine::GameObject&) { return true; });
    engine::UiInteraction::SetPointerDownProvider([] { return true; });
    Step(3);
    EXPECT_TRUE(pulses.empty());
}

TEST_F(HapticsTest, DesktopHapticsNeedMoreThan1023MegabytesAndARumbleDevice) {
    struct Case {
        int memoryMB;
        bool device;
        bool supported;
    };
    // 1023 and 1024 sit on either side of the limit. The last row has ample memory and fails for
    // want of a device alone.
    const Case cases[] = {
        {1023, true, false}, {512, true, false}, {1024, true, true}, {16384, true, true}, {16384, false, false}};
    for (const Case& c : cases) {
        int pulsesSent = 0;
        // The first callback answers whether a rumble device is present; the second receives the
        // strength of a pulse as its first argument.
        ZBHaptics::HapticsDesktop desktop(c.memoryMB,
                                          {[&] { return c.device; }, [&](float, uint32_t) { ++pulsesSent; }});
        EXPECT_EQ(desktop.IsSupported(), c.supported) << c.memoryMB << " MB, device " << c.device;
    }
}

TEST_F(HapticsTest, DesktopPulsesGrowStrongerFromSelectionToHeavy) {
    using D = ZBHaptics::HapticsDesktop;
    EXPECT_LT(D::PulseFor(HapticType::SELECTION).strength, D::PulseFor(HapticType::LIGHT).strength);
    EXPECT_LT(D::PulseFor(HapticType::LIGHT).strength, D::PulseFor(HapticType::MEDIUM).strength);
    EXPECT_LT(D::PulseFor(HapticType::MEDIUM).strength, D::PulseFor(HapticType::HEAVY).strength);
    std::vector<float> sent;
    D desktop(4096, {[] { return true; }, [&](float s, uint32_t) { sent.push_back(s); }});
    desktop.Trigger(HapticType::HEAVY);
    // Comparing whole vectors checks two things: one trigger sends one pulse, and its strength is
    // the table's value unchanged.
    EXPECT_EQ(sent, std::vector<float>{D::PulseFor(HapticType::HEAVY).strength});
}

TEST_F(HapticsTest, OneManagerPerWorldKeptOnAPersistentObject) {
    HapticsManager* first = &Haptics();
    EXPECT_EQ(&Haptics(), first);
    EXPECT_EQ(first->gameObject().scene()->name(), engine::SceneManager::PERSISTENT_SCENE_NAME);
    // Destroys the old world, so first must not be used past this line. The next fetch has to
    // build a manager in the new world, not return a remembered one.
    world = std::make_unique<engine::World>(5);
    EXPECT_EQ(&Haptics().world(), world.get());
}

}  // namespace
