/*
 * Checks the process-wide gameplay events: each sender reaches the listeners of its own event,
 * with its arguments intact. Events without arguments are driven through one table, which pairs
 * every list with its sender and also serves the leak check after each test. Handlers write into
 * the fixture's recorder or into locals, and the tests compare what arrived. Since the lists
 * outlive a test, every connection is held by a token or a set that must be gone before TearDown
 * counts subscribers. StartListener stands for a game object that listens for as long as it lives.
 */
#include "flow/gameplay_events.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/world_fixture.h"

namespace {

using testing_support::Recorder;

// One row ties a list to the function that should raise it. The name is both what the handler
// records and what a failure prints.
struct BasicEventCase {
    const char* name;
    MulticastEvent<BasicDelegate>* event;
    void (*send)();
};

// An event added here is covered twice: by the test that sends every row and by the leak check in
// TearDown. One left out gets neither, and events with arguments do not fit the row type, so they
// are listed by hand in TearDown.
const BasicEventCase kBasicEvents[] = {
    {"GameStarted", &GameplayEvents::GameStarted, &GameplayEvents::SendGameStartedEvent},
    {"TimeOut", &GameplayEvents::TimeOut, &GameplayEvents::SendTimeOutEvent},
    {"StageComplete", &GameplayEvents::StageComplete, &GameplayEvents::SendStageCompleteEvent},
    {"LevelComplete", &GameplayEvents::LevelComplete, &GameplayEvents::SendLevelCompleteEvent},
    {"GameOver", &GameplayEvents::GameOver, &GameplayEvents::SendGameOverEvent},
    {"RestartedGame", &GameplayEvents::RestartedGame, &GameplayEvents::SendRestartGameEvent},
    {"CrowdUpgraded", &GameplayEvents::CrowdUpgraded, &GameplayEvents::SendCrowdUpgradedEvent},
    {"AllItemsPicked", &GameplayEvents::AllItemsPicked, &GameplayEvents::SendAllItemsPickedEvent},
    {"ControllerLeftTruck", &GameplayEvents::ControllerLeftTruck, &GameplayEvents::SendControllerLeftTruck},
    {"OpenFrontDoors", &GameplayEvents::OpenFrontDoors, &GameplayEvents::SendOpenFrontDoorsEvent},
    {"Leveloaded", &GameplayEvents::Leveloaded, &GameplayEvents::SendLeveloadedEvent},
    {"EndSequenceTruckStartDrivingAway", &GameplayEvents::EndSequenceTruckStartDrivingAway,
     &GameplayEvents::SendEndSequenceTruckStartDrivingAwayEvent},
    {"AutoBankComplete", &GameplayEvents::AutoBankComplete, &GameplayEvents::SendAutoBankComplete},
    {"LevelGeneratedEvent", &GameplayEvents::LevelGeneratedEvent, &GameplayEvents::SendLevelGeneratedEvent},
    {"TallyFinished", &GameplayEvents::TallyFinished, &GameplayEvents::SendTallyFinishedEvent},
    {"FTUEGoodJobMessage", &GameplayEvents::FTUEGoodJobMessage, &GameplayEvents::SendFTUEGoodJobMessageEvent},
    {"CanAfforUpgradeButton", &GameplayEvents::CanAfforUpgradeButton, &GameplayEvents::SendCanAfforUpgradeButtonEvent},
    {"UpgradedButton", &GameplayEvents::UpgradedButton, &GameplayEvents::SendUpgradedButtonEvent},
    {"CoinCollected", &GameplayEvents::CoinCollected, &GameplayEvents::SendCoinCollectedEvent},
};

// The bus is process-wide: every test leaves each list as it found it (empty).
class GameplayEventsTest : public ::testing::Test {
protected:
    // Runs after the test body has returned, so tokens held in its locals are already destroyed,
    // even when an ASSERT ended the body early. A count above zero therefore means that something
    // outlived its test.
    void TearDown() override {
        for (const auto& c : kBasicEvents) EXPECT_EQ(c.event->SubscriberCount(), 0u) << c.name << " leaked";
        EXPECT_EQ(GameplayEvents::GamePaused.SubscriberCount(), 0u);
        EXPECT_EQ(GameplayEvents::AudioAdPlayback.SubscriberCount(), 0u);
        EXPECT_EQ(GameplayEvents::ItemPicked.SubscriberCount(), 0u);
        EXPECT_EQ(GameplayEvents::SpecialItemPicked.SubscriberCount(), 0u);
        EXPECT_EQ(GameplayEvents::ShowFTUEText.SubscriberCount(), 0u);
        EXPECT_EQ(GameplayEvents::TallyElementShowed.SubscriberCount(), 0u);
        // The hooks are tested as a bool: false means that nobody listens.
        EXPECT_FALSE(GameplayEvents::ShowUpgrade);
        EXPECT_FALSE(GameplayEvents::Speed);
        EXPECT_FALSE(GameplayEvents::Capacity);
    }
    Recorder recorder;
};

TEST_F(GameplayEventsTest, EachSendRaisesItsOwnEventOnly) {
    SubscriptionSet connections;
    for (const auto& c : kBasicEvents) {
        // Every list gets a handler before anything is sent, so a sender that raised a second list
        // would leave a second name in the recorder. The name is copied into the handler, and
        // c.event gives each handler a key of its own.
        connections +=
            c.event->Connect(BasicDelegate::FromCallable(c.event, [this, name = c.name] { recorder.Add(name); }));
    }
    for (const auto& c : kBasicEvents) {
        recorder.Clear();
        c.send();
        // Comparing the whole vector catches a missing call, a repeated one and a stray one alike.
        // Clearing before each send keeps earlier names out.
        EXPECT_EQ(recorder.events, std::vector<std::string>{c.name});
    }
    connections.reset();
}

TEST_F(GameplayEventsTest, TypedEventsCarryTheirArguments) {
    // The test never uses the value of key, only its address. All the handlers below can share it
    // because each goes to a different event.
    int key = 0;
    auto add = [this](std::string s) { recorder.Add(std::move(s)); };
    auto paused = BoolDelegate::FromCallable(&key, [&](bool p) { add(std::string("paused ") + (p ? "on" : "off")); });
    auto ad = BoolDelegate::FromCallable(&key, [&](bool c) { add(std::string("ad ") + (c ? "done" : "running")); });
    auto tally = IntIntDelegate::FromCallable(
        &key, [&](int price, int size) { add("tally " + std::to_string(price) + "x" + std::to_string(size)); });
    auto text = StringDelegate::FromCallable(&key, [&](const std::string& t) { add("text '" + t + "'"); });
    Subscription pausedConnection = GameplayEvents::GamePaused.Connect(paused);
    Subscription adConnection = GameplayEvents::AudioAdPlayback.Connect(ad);
    Subscription tallyConnection = GameplayEvents::TallyElementShowed.Connect(tally);
    Subscription textConnection = GameplayEvents::ShowFTUEText.Connect(text);

    GameplayEvents::SendGamePaused(true);
    GameplayEvents::SendGamePaused(false);
    GameplayEvents::SendAudioAdPlaybackEvent(false);
    // The two numbers differ so that swapped arguments would show: 25 and 3 must come out as 25x3,
    // not 3x25.
    GameplayEvents::SendTallyElementShowedEvent(25, 3);
    GameplayEvents::SendShowFTUETextEvent("");
    EXPECT_EQ(recorder.events,
              (std::vector<std::string>{"paused on", "paused off", "ad running", "tally 25x3", "text ''"}));

    pausedConnection.reset();
    adConnection.reset();
    tallyConnection.reset();
    textConnection.reset();
}

TEST_F(GameplayEventsTest, PickEventsPassTheItemThrough) {
    // Only the addresses matter here; the item types live in another subsystem.
    alignas(16) char itemStorage[16] = {}, specialStorage[16] = {};
    // These pointers must never be dereferenced, since no such object lives in the storage. The
    // handlers only keep the address for the comparison, and two separate arrays give two
    // different addresses.
    auto* item = reinterpret_cast<Pickupable*>(itemStorage);
    auto* special = reinterpret_cast<SpecialItem*>(specialStorage);
    // Both start as null, so a handler that was never called fails the comparison below.
    Pickupable* seenItem = nullptr;
    SpecialItem* seenSpecial = nullptr;
    int key = 0;
    auto onItem = ItemDelegate::FromCallable(&key, [&](Pickupable* p) { seenItem = p; });
    auto onSpecial = SpecialItemDelegate::FromCallable(&key, [&](SpecialItem* s) { seenSpecial = s; });
    Subscription onItemConnection = GameplayEvents::ItemPicked.Connect(onItem);
    Subscription onSpecialConnection = GameplayEvents::SpecialItemPicked.Connect(onSpecial);
    GameplayEvents::SendItemPickedEvent(item);
    GameplayEvents::SendSpecialItemPickedEvent(special);
    EXPECT_EQ(seenItem, item);
    EXPECT_EQ(seenSpecial, special);
    onItemConnection.reset();
    onSpecialConnection.reset();
}

// Subscribes on creation and unsubscribes on destruction, as every listener of the game does.
struct StartListener {
    // The handler is bound to this, so a listener must stay at its address while subscribed. The
    // tests keep it as a local or behind a unique_ptr and do not move it.
    explicit StartListener(Recorder& r)
        : recorder(r),
          started(GameplayEvents::GameStarted.Connect(BasicDelegate::Bind<&StartListener::OnGameStarted>(this))) {}
    void OnGameStarted() { recorder.Add("started"); }
    Recorder& recorder;
    // Declared after recorder, so the reference is bound before the subscription exists, and the
    // subscription ends first on destruction.
    Subscription started;
};

TEST_F(GameplayEventsTest, ListenerCreatedByAGameStartedHandlerMissesThatRaise) {
    std::unique_ptr<StartListener> spawned;
    int key = 0;
    auto spawner = BasicDelegate::FromCallable(&key, [&] {
        // The list grows while it is being raised. The check for null keeps the second raise from
        // replacing the listener with a new one.
        if (!spawned) spawned = std::make_unique<StartListener>(recorder);
    });
    Subscription spawnerConnection = GameplayEvents::GameStarted.Connect(spawner);
    GameplayEvents::SendGameStartedEvent();
    ASSERT_NE(spawned, nullptr);
    // The new listener is on the list by now but was not called by the raise that created it. The
    // second raise reaches it once, which gives exactly one "started".
    EXPECT_TRUE(recorder.events.empty());
    GameplayEvents::SendGameStartedEvent();
    EXPECT_EQ(recorder.events, std::vector<std::string>{"started"});
    spawnerConnection.reset();
    spawned.reset();
}

TEST_F(GameplayEventsTest, ListenersOfOneClassAreToldApart) {
    Recorder second;
    StartListener first(recorder);
    // Both listeners bind the same method and differ only in the object, and each has its own
    // recorder, so the records show which one was removed.
    StartListener other(second);
    // first subscribed earlier, so a method-only identity would take other's subscription.
    first.started.reset();
    GameplayEvents::SendGameStartedEvent();
    EXPECT_TRUE(recorder.events.empty());
    EXPECT_EQ(second.events, std::vector<std::string>{"started"});
}

TEST_F(GameplayEventsTest, HooksAreCalledOnlyWhileSomeoneListens) {
    float speed = 0.0f;
    bool shown = false;
    int key = 0;
    auto onSpeed = Delegate<void(float)>::FromCallable(&key, [&](float v) { speed = v; });
    auto onShow = Delegate<void(bool)>::FromCallable(&key, [&](bool v) { shown = v; });
    Subscription speedConnection = GameplayEvents::Speed.Connect(onSpeed);
    Subscription showConnection = GameplayEvents::ShowUpgrade.Connect(onShow);
    ASSERT_TRUE(GameplayEvents::Speed);
    // Nothing connects to Capacity in this test, so it must stay false while the other two hooks
    // have listeners.
    ASSERT_FALSE(GameplayEvents::Capacity);
    GameplayEvents::Speed(7.5f);
    GameplayEvents::ShowUpgrade(true);
    // Exact comparison is fine here: 7.5 has an exact float representation and is only passed
    // along.
    EXPECT_EQ(speed, 7.5f);
    EXPECT_TRUE(shown);
    speedConnection.reset();
    showConnection.reset();
    EXPECT_FALSE(GameplayEvents::Speed);
}

}  // namespace
