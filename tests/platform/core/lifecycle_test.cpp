// The order in which the world calls component hooks, including objects created
// and destroyed from inside those hooks.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/world.h"
#include "support/invariants.h"
#include "support/world_fixture.h"

using engine::Component;
using engine::GameObject;
using testing_support::Recorder;

namespace {

// Records every hook it receives as "label.Hook" and can run a callback from Awake, Start, Update
// and OnDestroy. AddComponent is called without constructor arguments, so settings needed during
// Awake are passed through the static members.
class Probe : public Component {
public:
    // Picked up by the constructor, so Awake and OnEnable inside AddComponent are recorded.
    static inline Recorder* s_nextRecorder = nullptr;
    static inline std::string s_nextLabel = "p";
    static inline bool s_nextLogFixed = true;

    Probe() : rec(s_nextRecorder), label(s_nextLabel), logFixed(s_nextLogFixed) {}

    // Not owned, and may be null, in which case nothing is recorded. The recorder has to outlive
    // the last hook, OnDestroy included.
    Recorder* rec = nullptr;
    std::string label = "p";
    bool logFixed = true;
    // These run after the hook has been logged, so anything they cause appears later in the record
    // than the hook itself.
    std::function<void(Probe&)> onAwake, onStart, onUpdate, onDestroy;

    void Awake() override {
        Log("Awake");
        if (onAwake) onAwake(*this);
    }
    void OnEnable() override { Log("OnEnable"); }
    void Start() override {
        Log("Start");
        if (onStart) onStart(*this);
    }
    void Update() override {
        Log("Update");
        if (onUpdate) onUpdate(*this);
    }
    void LateUpdate() override { Log("LateUpdate"); }
    void FixedUpdate() override {
        // The number of fixed steps depends on the length of the frame, so tests that are not
        // about them can leave them out of the expected lists.
        if (logFixed) Log("FixedUpdate");
    }
    void OnDisable() override { Log("OnDisable"); }
    void OnDestroy() override {
        Log("OnDestroy");
        if (onDestroy) onDestroy(*this);
    }

private:
    void Log(const char* hook) {
        if (rec) rec->Add(label + "." + hook);
    }
};

// Overrides nothing: the world must not call into it every frame.
class Quiet : public Component {};

// Base for the hook-order tests. Events from all probes made through Add go into one recorder, so
// the order between components can be compared as a single list.
class LifecycleTest : public testing_support::WorldFixture {
protected:
    // The statics must be set before AddComponent, because Awake and OnEnable may already run
    // inside it. Afterwards the recorder goes back to null, so a probe added directly stays silent
    // until a test gives it one.
    Probe* Add(GameObject* go, const std::string& label) {
        Probe::s_nextRecorder = &rec;
        Probe::s_nextLabel = label;
        Probe::s_nextLogFixed = logFixed;
        auto* p = go->AddComponent<Probe>();
        Probe::s_nextRecorder = nullptr;
        Probe::s_nextLabel = "p";
        return p;
    }
    Recorder rec;
    bool logFixed = false;
};

TEST_F(LifecycleTest, AwakeAndEnableRunOnAddStartBeforeFirstUpdate) {
    logFixed = true;
    GameObject* go = Make();
    auto* p = go->AddComponent<Probe>();
    p->rec = &rec;  // set after Awake ran, so Awake/OnEnable are not recorded here
    EXPECT_TRUE(rec.events.empty());
    Step(1, 0.02f);  // exactly one fixed step: FixedUpdate only runs on started components
    EXPECT_EQ(rec.events, (std::vector<std::string>{"p.Start", "p.Update", "p.LateUpdate"}));
    rec.Clear();
    Step(1, 0.02f);
    // FixedUpdate now appears, ahead of Update, because the component was started in the previous
    // frame.
    EXPECT_EQ(rec.events, (std::vector<std::string>{"p.FixedUpdate", "p.Update", "p.LateUpdate"}));
}

TEST_F(LifecycleTest, HooksFireInFrameOrderAcrossTwoComponents) {
    logFixed = true;
    // Holds Awake back while both components are attached, so that they wake together in Activate.
    // Otherwise a would be awake before b exists and the order between them would prove nothing.
    world->SuspendAwake();
    GameObject* go = Make();
    Add(go, "a");
    Add(go, "b");
    world->ResumeAwake();
    world->Activate(*go);
    Step(1, 0.02f);
    // Awake and OnEnable are paired per component, while Start, Update and LateUpdate each finish
    // for both components before the next phase begins. FixedUpdate is logged too, but is absent
    // because nothing had started yet.
    EXPECT_EQ(rec.events,
              (std::vector<std::string>{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable", "a.Start", "b.Start",
                                        "a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate"}));
}

TEST_F(LifecycleTest, InactiveObjectDefersAwakeUntilActivated) {
    GameObject* go = Make();
    go->SetActive(false);
    Add(go, "p");
    Step(3);
    EXPECT_TRUE(rec.events.empty());
    go->SetActive(true);
    // Both hooks run inside SetActive itself, before any further Step. Start still waits for the
    // next frame.
    EXPECT_EQ(rec.events, (std::vector<std::string>{"p.Awake", "p.OnEnable"}));
    rec.Clear();
    Step(1, 0.01f);
    EXPECT_EQ(rec.events, (std::vector<std::string>{"p.Start", "p.Update", "p.LateUpdate"}));
}

TEST_F(LifecycleTest, DisablingComponentStopsTicksAndDelaysStart) {
    GameObject* go = Make();
    Probe* p = Add(go, "p");
    // Disabled before the first frame, so Start is still pending. It must wait until the component
    // is enabled again and then run just once.
    p->SetEnabled(false);
    EXPECT_EQ(rec.Count("p.OnDisable"), 1u);
    p->SetEnabled(false);
    EXPECT_EQ(rec.Count("p.OnDisable"), 1u);  // no change, no call
    Step(2, 0.01f);
    EXPECT_EQ(rec.Count("p.Start"), 0u);
    p->SetEnabled(true);
    // The first OnEnable came from adding the component, the second from enabling it again.
    EXPECT_EQ(rec.Count("p.OnEnable"), 2u);
    Step(1, 0.01f);
    EXPECT_EQ(rec.Count("p.Start"), 1u);
    EXPECT_EQ(rec.Count("p.Update"), 1u);
    p->SetEnabled(false);
    EXPECT_EQ(rec.Count("p.OnDisable"), 2u);
    Step(1, 0.01f);
    EXPECT_EQ(rec.Count("p.Update"), 1u);
}

TEST_F(LifecycleTest, DeactivatingParentDisablesWholeSubtreeOnce) {
    GameObject* parent = Make("parent");
    GameObject* child = Make("child");
    GameObject* grandchild = Make("grandchild");
    child->transform().SetParent(&parent->transform());
    grandchild->transform().SetParent(&child->transform());
    // Switched off by its own flag before its probe is added, so the probe does not wake and must
    // stay out of both lists below.
    grandchild->SetActive(false);
    Add(parent, "parent");
    Add(child, "child");
    Add(grandchild, "grandchild");  // inactive: not awake
    rec.Clear();
    parent->SetActive(false);
    EXPECT_EQ(rec.events, (std::vector<std::string>{"parent.OnDisable", "child.OnDisable"}));
    EXPECT_FALSE(child->activeInHierarchy());
    rec.Clear();
    // Brings back only objects whose own flag is on. The grandchild's flag is off, so it remains
    // inactive under an active parent.
    parent->SetActive(true);
    EXPECT_EQ(rec.events, (std::vector<std::string>{"parent.OnEnable", "child.OnEnable"}));
    EXPECT_FALSE(grandchild->activeInHierarchy());
}

TEST_F(LifecycleTest, DestroyIsDeferredToEndOfFrame) {
    GameObject* a = Make("a");
    GameObject* b = Make("b");
    Probe* pa = Add(a, "a");
    Add(b, "b");
    // Gets Start out of the way, so the record below holds only a normal frame and the
    // destruction.
    Step();
    rec.Clear();
    // a destroys b during its Update; b still updates this frame, then goes.
    pa->onUpdate = [&](Probe&) { world->Destroy(b); };
    engine::Handle<GameObject> hb(b);
    Step();
    EXPECT_EQ(rec.events, (std::vector<std::string>{"a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate",
                                                    "b.OnDisable", "b.OnDestroy"}));
    EXPECT_FALSE(hb);
}

TEST_F(LifecycleTest, ObjectCreatedDuringUpdateStartsNextFrame) {
    GameObject* a = Make("a");
    Probe* pa = Add(a, "a");
    Step();
    rec.Clear();
    // The callback runs in every frame. Without this flag the second Step would spawn another
    // object and change the expected list.
    bool spawned = false;
    pa->onUpdate = [&](Probe&) {
        if (spawned) return;
        spawned = true;
        Add(Make("spawn"), "s");
    };
    Step();
    // The new component wakes at once inside a's Update, but gets no Start, Update or LateUpdate
    // in the frame that created it.
    EXPECT_EQ(rec.events, (std::vector<std::string>{"a.Update", "s.Awake", "s.OnEnable", "a.LateUpdate"}));
    rec.Clear();
    Step();
    // The pending Start comes before all updates of the frame, even that of the older object a.
    EXPECT_EQ(rec.events,
              (std::vector<std::string>{"s.Start", "a.Update", "s.Update", "a.LateUpdate", "s.LateUpdate"}));
}

TEST_F(LifecycleTest, ObjectCreatedInStartStartsNextFrame) {
    GameObject* a = Make("a");
    Probe* pa = Add(a, "a");
    // Adds a component while the world is working through pending starts. The newcomer must not be
    // picked up by the same pass.
    pa->onStart = [&](Probe&) { Add(Make("spawn"), "s"); };
    Step();
    EXPECT_EQ(rec.Count("s.Start"), 0u);
    EXPECT_EQ(rec.Count("s.Update"), 0u);
    Step();
    EXPECT_EQ(rec.Count("s.Start"), 1u);
    EXPECT_EQ(rec.Count("s.Update"), 1u);
}

TEST_F(LifecycleTest, DestroyingParentDestroysChildrenAndHandlesGoEmpty) {
    GameObject* parent = Make("parent");
    GameObject* child = Make("child");
    child->transform().SetParent(&parent->transform());
    Probe* pc = Add(child, "child");
    engine::Handle<GameObject> hChild(child);
    engine::Handle<Probe> hProbe(pc);
    // Only the parent is named, yet the child's object and probe have to go with it, and OnDestroy
    // must reach the child exactly once.
    world->Destroy(parent);
    EXPECT_TRUE(hChild);  // still alive until the end of the frame
    Step();
    EXPECT_FALSE(hChild);
    EXPECT_FALSE(hProbe);
    EXPECT_EQ(hProbe.get(), nullptr);
    EXPECT_EQ(rec.Count("child.OnDestroy"), 1u);
}

TEST_F(LifecycleTest, DestroyFromOnDestroyCascadesInSameFlush) {
    GameObject* a = Make("a");
    GameObject* b = Make("b");
    Probe* pa = Add(a, "a");
    Add(b, "b");
    // Queues b while the destruction of a is already in progress. One Step has to finish both, so
    // the flush must also take up requests that arrive while it runs.
    pa->onDestroy = [&](Probe&) { world->Destroy(b); };
    engine::Handle<GameObject> hb(b);
    world->Destroy(a);
    Step();
    EXPECT_FALSE(hb);
    EXPECT_EQ(rec.Count("b.OnDestroy"), 1u);
}

TEST_F(LifecycleTest, DestroyingComponentLeavesObject) {
    GameObject* go = Make();
    Probe* p = Add(go, "p");
    world->Destroy(p);
    Step();
    EXPECT_EQ(go->GetComponent<Probe>(), nullptr);
    EXPECT_EQ(rec.Count("p.OnDestroy"), 1u);
    EXPECT_EQ(rec.Count("p.Update"), 0u);  // it never started: it was going
}

TEST_F(LifecycleTest, WorldTeardownRunsOnDestroyForEveryAwakeComponent) {
    // Declared outside the inner block so that it outlives the world, whose destructor writes to
    // it.
    Recorder local;
    {
        engine::World w(1);
        auto* p = w.CreateGameObject("x")->AddComponent<Probe>();
        // Set after AddComponent, so Awake and OnEnable are not recorded and only the teardown
        // shows up.
        p->rec = &local;
        auto* asleep = w.CreateGameObject("y");
        asleep->SetActive(false);
        auto* q = asleep->AddComponent<Probe>();
        q->rec = &local;
        q->label = "asleep";
    }
    // The second probe never woke, so it gets neither OnDisable nor OnDestroy.
    EXPECT_EQ(local.events, (std::vector<std::string>{"p.OnDisable", "p.OnDestroy"}));
}

TEST_F(LifecycleTest, ThrowingHookIsLoggedAndOthersStillRun) {
    testing_support::ExpectLoggedErrors();
    engine::Log::SetEcho(false);
    GameObject* go = Make("thrower");
    Probe* a = Add(go, "a");
    // Added after the thrower, so its Update comes later in the same walk. It runs only if the
    // exception is caught per hook and not around the whole loop.
    Add(go, "b");
    a->onUpdate = [](Probe&) { throw std::runtime_error("boom"); };
    Step();
    engine::Log::SetEcho(true);
    EXPECT_EQ(rec.Count("b.Update"), 1u);
    ASSERT_FALSE(engine::Log::Errors().empty());
    // The entry has to name the object as well as the exception text, or the failing component
    // would be hard to find.
    EXPECT_NE(engine::Log::Errors().back().find("[thrower]"), std::string::npos);
    EXPECT_NE(engine::Log::Errors().back().find("boom"), std::string::npos);
}

TEST_F(LifecycleTest, FixedStepsFollowScaledTime) {
    logFixed = true;
    GameObject* go = Make();
    Add(go, "p");
    // A frame of zero length starts the component without running a fixed step, so the counts
    // below begin from a clean state.
    Step(1, 0.0f);  // start it
    rec.Clear();
    Step(1, 0.1f);  // five fixed steps of 1/50 s
    EXPECT_EQ(rec.Count("p.FixedUpdate"), 5u);
    rec.Clear();
    // With time stopped there are no fixed steps, but Update still runs once per frame, ten times
    // here.
    world->time().timeScale = 0.0f;
    Step(10, 0.1f);
    EXPECT_EQ(rec.Count("p.FixedUpdate"), 0u);
    EXPECT_EQ(rec.Count("p.Update"), 10u);
}

class LateOnly : public Component {
public:
    int lateCalls = 0;
    void LateUpdate() override { ++lateCalls; }
};

TEST_F(LifecycleTest, HooksNotOverriddenUnsubscribeOnlyThemselves) {
    GameObject* go = Make();
    go->AddComponent<Quiet>();
    // Shares its object with a component that overrides no hooks. Dropping the unused hooks of
    // either must not take away the one LateUpdate that is in use.
    auto* late = go->AddComponent<LateOnly>();
    Step(3, 0.05f);  // fixed steps and updates hit the base hooks and switch them off
    EXPECT_EQ(late->lateCalls, 3);
}

// The walks skip what does not tick, but still run what does in creation order: a
// component started late, and one created after a destroyed one, keep their places.
TEST_F(LifecycleTest, TicksKeepCreationOrderAcrossLateStartsAndDestruction) {
    GameObject* first = Make("First");
    // Created first but started only in the third frame. Its Update must still come first, so
    // order follows creation and not the time of starting.
    first->SetActive(false);
    Add(first, "a");
    GameObject* second = Make("Second");
    Add(second, "b");
    Make("Idle")->AddComponent<Quiet>();
    Add(Make("Third"), "c");
    Step();
    world->Destroy(second);
    Step();
    first->SetActive(true);
    // Created after Second was destroyed. It must run last and not take the place that Second left
    // in the order.
    Add(Make("Fourth"), "d");
    Step();
    rec.Clear();
    Step();
    const std::vector<std::string> updates = [&] {
        std::vector<std::string> u;
        for (const auto& e : rec.events) {
            // The leading dot matters: "a.LateUpdate" does not contain ".Update", so late updates
            // are filtered out too.
            if (e.find(".Update") != std::string::npos) u.push_back(e);
        }
        return u;
    }();
    EXPECT_EQ(updates, (std::vector<std::string>{"a.Update", "c.Update", "d.Update"}));
}

}  // namespace

namespace {

// Reads the same deltaTime from both hooks, to show that its value depends on the phase being run.
class DeltaProbe : public engine::Component {
public:
    std::vector<float> fixedDeltas, updateDeltas;
    void FixedUpdate() override { fixedDeltas.push_back(world().time().deltaTime); }
    void Update() override { updateDeltas.push_back(world().time().deltaTime); }
};

TEST_F(LifecycleTest, DeltaTimeIsTheFixedStepInsideFixedSteps) {
    auto* p = Make()->AddComponent<DeltaProbe>();
    // Starts the component first, because only started components get fixed steps. This frame also
    // stores one Update delta, which is why the last check uses back().
    Step(1, 0.0f);
    // 0.05 s holds two whole steps of 0.02 s, with 0.01 s left over.
    Step(1, 0.05f);  // two fixed steps, one frame of 0.05 s
    ASSERT_EQ(p->fixedDeltas.size(), 2u);
    // Inside a fixed step deltaTime is the step length. It must be back at the frame's own 0.05 s
    // by the time Update runs.
    EXPECT_FLOAT_EQ(p->fixedDeltas[0], engine::Time::kFixedDeltaTime);
    EXPECT_FLOAT_EQ(p->updateDeltas.back(), 0.05f);
}

}  // namespace

namespace {

TEST_F(LifecycleTest, ChildAddedWhileParentDiesIsDestroyedToo) {
    GameObject* parent = Make("parent");
    Probe* p = Add(parent, "parent");
    engine::Handle<GameObject> late;
    // The parent is already being destroyed when it gains this child. A list of children taken
    // beforehand would miss it and leave it alive under a dead parent.
    p->onDestroy = [&](Probe& self) {
        GameObject* child = world->CreateGameObject("late");
        child->transform().SetParent(&self.transform());
        late = child;
    };
    world->Destroy(parent);
    Step();
    EXPECT_FALSE(late);
}

TEST_F(LifecycleTest, DestroyImmediateOfSiblingFromOnDestroyIsSafe) {
    GameObject* parent = Make("parent");
    GameObject* a = Make("a");
    GameObject* b = Make("b");
    a->transform().SetParent(&parent->transform());
    b->transform().SetParent(&parent->transform());
    Probe* pa = Add(a, "a");
    Add(b, "b");
    // b is due to be destroyed with the parent anyway, so it is reached in two ways. The count of
    // 1 shows that OnDestroy does not run again for it.
    pa->onDestroy = [&](Probe&) { world->DestroyImmediate(b); };
    world->Destroy(parent);
    Step();
    EXPECT_EQ(rec.Count("b.OnDestroy"), 1u);
    // Nothing may remain: the parent and both children must be gone after the one Step.
    EXPECT_EQ(world->objectCount(), 0u);
}

TEST_F(LifecycleTest, ObjectsMadeDuringTeardownAreTornDownToo) {
    Recorder local;
    {
        engine::World w(3);
        auto* first = w.CreateGameObject("first")->AddComponent<Probe>();
        // Runs while the world is being destroyed, so the world must still be able to create
        // objects at that point and then tear them down as well.
        first->onDestroy = [&](Probe&) {
            // Set by hand because Add would record into the fixture's recorder and not into the
            // local one. Both statics are put back afterwards for later probes.
            Probe::s_nextRecorder = &local;
            Probe::s_nextLabel = "spawned";
            w.CreateGameObject("spawned")->AddComponent<Probe>();
            Probe::s_nextRecorder = nullptr;
            Probe::s_nextLabel = "p";
        };
    }
    EXPECT_EQ(local.Count("spawned.OnDestroy"), 1u);
}

}  // namespace
