/*
 * Checks how a singleton component is created, found, replaced and kept apart between worlds.
 * Instance() returns the current world's component and makes one if there is none, while Exist()
 * only looks. Destruction takes effect during Step, so the tests step before they expect an
 * instance to be gone.
 */
#include "platform/core/singleton_component.h"

#include "support/world_fixture.h"

namespace {

class Manager : public engine::SingletonComponent<Manager> {
public:
    // Counts Init calls, so a test can tell that setup ran exactly once.
    int inits = 0;

protected:
    void Init() override { ++inits; }
};

class SingletonTest : public testing_support::WorldFixture {};

TEST_F(SingletonTest, InstanceCreatesOneObjectNamedAfterType) {
    EXPECT_FALSE(Manager::Exist());
    Manager* m = Manager::Instance();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->gameObject().name(), "Manager");
    EXPECT_EQ(Manager::Instance(), m);
    EXPECT_TRUE(Manager::Exist());
    EXPECT_EQ(m->inits, 1);
}

TEST_F(SingletonTest, InstanceAdoptsOneFoundInTheScene) {
    world->SuspendAwake();  // as if loaded but not yet awake
    auto* go = Make("Placed");
    Manager* placed = go->AddComponent<Manager>();
    world->ResumeAwake();
    EXPECT_EQ(Manager::Instance(), placed);
    // Activation comes after Instance() has already adopted the component, and must not run Init a
    // second time.
    world->Activate(*go);
    EXPECT_EQ(Manager::Instance(), placed);
    EXPECT_EQ(placed->inits, 1);
}

TEST_F(SingletonTest, SecondInstanceDestroysItselfAtOnce) {
    Manager* first = Manager::Instance();
    auto* second = Make("Second")->AddComponent<Manager>();
    // The duplicate is disabled as soon as it is added, though its object lives on until the Step
    // below.
    EXPECT_FALSE(second->enabled());
    engine::Handle<Manager> h(second);
    Step();
    EXPECT_FALSE(h);
    EXPECT_EQ(Manager::Instance(), first);
}

TEST_F(SingletonTest, SingletonsAreScopedToTheirWorld) {
    Manager* a = Manager::Instance();
    {
        engine::World other(7);
        // The newer world is current inside this block, so Instance() makes a separate component
        // there. When the block ends, the fixture's world is current again with its own instance
        // untouched.
        Manager* b = Manager::Instance();
        EXPECT_NE(a, b);
    }
    EXPECT_EQ(Manager::Instance(), a);
}

TEST_F(SingletonTest, DestroyedInstanceIsReplacedOnNextAccess) {
    Manager* a = Manager::Instance();
    world->Destroy(&a->gameObject());
    Step();
    EXPECT_FALSE(Manager::Exist());
    EXPECT_NE(Manager::Instance(), nullptr);
}

struct Latest : engine::Component {
    Latest() { engine::LatestInstance<Latest>::Set(this); }
};

TEST_F(SingletonTest, LatestConstructedWinsAndDestroyedReadsEmpty) {
    auto* a = Make()->AddComponent<Latest>();
    auto* b = Make()->AddComponent<Latest>();
    EXPECT_EQ(engine::LatestInstance<Latest>::Get(), b);
    world->Destroy(&b->gameObject());
    Step();
    // The older component is still alive, yet Get() does not fall back to it.
    EXPECT_EQ(engine::LatestInstance<Latest>::Get(), nullptr);
    (void)a;
}

}  // namespace
