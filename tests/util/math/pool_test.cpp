/*
 * Runs Pool in a live test world: filling it, handing elements out oldest first, growing, taking
 * them back, clearing, and failing to build them. The fixture registers the components and points
 * the resource root at the test data before a test builds its pool, because a template pool makes
 * its elements in its constructor. Right after construction the children of the home transform
 * stand in the same order as the idle queue, so tests use them to name elements before asking for
 * any. Tests call Step(1) before they check that destroyed objects are gone or that Start has run.
 */
#include "util/math/pool.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/resources.h"
#include "support/invariants.h"
#include "support/world_fixture.h"
#include "util/math/rotate.h"
#include "util/math/util_math_registration.h"

namespace {

using engine::Vector3;
using ZBGameplay::Pool;
using ZBGameplay::Rotate;
constexpr const char* kRotor = "Templates/PoolRotor";

// Lifecycle counts of pooled elements built in code.
struct Counts {
    int enables = 0, disables = 0, starts = 0;
};
class Tracked : public engine::Component {
public:
    // Stays null while AddComponent runs, since the caller can set it only afterwards. The hooks
    // therefore check it, and the first OnEnable goes uncounted.
    Counts* counts = nullptr;

protected:
    void OnEnable() override {
        if (counts) ++counts->enables;
    }
    void OnDisable() override {
        if (counts) ++counts->disables;
    }
    void Start() override {
        if (counts) ++counts->starts;
    }
};

class PoolTest : public testing_support::WorldFixture {
protected:
    // The base set-up comes first because Make needs the world. The old resource root is saved
    // before it is replaced, so that TearDown can put it back.
    void SetUp() override {
        WorldFixture::SetUp();
        RegisterUtilMathComponents();
        m_savedRoot = engine::Resources::Root();
        engine::Resources::SetRoot(std::string(AISLEMOB_TEST_DATA_DIR) + "/util_math");
        home = Make("PoolHome");
        // Off the origin, so that local and world poses differ: a copy at local (1, 2, 3) stands
        // at world (11, 2, 3).
        home->transform().SetPosition({10, 0, 0});
    }
    void TearDown() override {
        // The world goes down while the test root is still set. The root is static state shared
        // with other tests, so it has to be restored here.
        WorldFixture::TearDown();
        engine::Resources::SetRoot(m_savedRoot);
    }
    engine::Transform* Home() { return &home->transform(); }

    engine::GameObject* home = nullptr;
    Counts counts;  // outlives the world, whose teardown still disables elements

private:
    std::string m_savedRoot;
};

TEST_F(PoolTest, ConstructionQueuesInactiveCopiesUnderTheDefaultParent) {
    const size_t before = world->objectCount();
    Pool<Rotate> pool(false, kRotor, 3, Home());
    EXPECT_EQ(3, pool.IdleCount());
    EXPECT_EQ(before + 6, world->objectCount());  // each copy brings its child
    ASSERT_EQ(3, Home()->childCount());
    for (engine::Transform* child : Home()->children()) {
        EXPECT_EQ("Rotor", child->gameObject().name());
        EXPECT_FALSE(child->gameObject().activeSelf());
        // The template's pose is kept relative to the parent, not in the world.
        EXPECT_EQ((Vector3{1, 2, 3}), child->localPosition());
        ASSERT_NE(nullptr, child->gameObject().GetComponent<Rotate>());
        EXPECT_FLOAT_EQ(10.0f, child->gameObject().GetComponent<Rotate>()->m_speed);
    }
    EXPECT_TRUE(engine::Log::Errors().empty());
}

TEST_F(PoolTest, GetElementHandsOutTheOldestIdleElementActive) {
    Pool<Rotate> pool(false, kRotor, 2, Home());
    // Nothing has been taken yet, so child order is still queue order. The transforms are noted
    // now because later calls may reorder or move the children.
    engine::Transform* first = Home()->GetChild(0);
    engine::Transform* second = Home()->GetChild(1);
    Rotate* a = pool.GetElement();
    ASSERT_NE(nullptr, a);
    EXPECT_EQ(first, &a->transform());
    EXPECT_TRUE(a->gameObject().activeInHierarchy());
    EXPECT_EQ(Home(), a->transform().parent());  // no parent asked for: the default parent
    Rotate* b = pool.GetElement();
    EXPECT_EQ(second, &b->transform());
    EXPECT_EQ(nullptr, pool.GetElement());  // fixed and dry
    EXPECT_EQ(0, pool.IdleCount());
}

TEST_F(PoolTest, GetElementReparentsKeepingWorldOrLocalPose) {
    auto* other = Make("Other");
    other->transform().SetPosition({0, 100, 0});
    struct Case {
        bool worldPositionStays;
        Vector3 local, worldPos;
    };
    // An idle copy stands at home (10, 0, 0) plus local (1, 2, 3), which is world (11, 2, 3).
    // Keeping the world pose under a parent at y = 100 makes the local y 2 - 100 = -98. Keeping
    // the local pose moves the copy to world (1, 102, 3).
    const Case cases[] = {{true, {11, -98, 3}, {11, 2, 3}}, {false, {1, 2, 3}, {1, 102, 3}}};
    for (const Case& c : cases) {
        // A new pool for each case, so that both start from a copy in its untouched template pose
        // under home.
        Pool<Rotate> pool(false, kRotor, 1, Home());
        Rotate* r = pool.GetElement(&other->transform(), c.worldPositionStays);
        ASSERT_NE(nullptr, r);
        EXPECT_EQ(&other->transform(), r->transform().parent());
        Vector3 local = r->transform().localPosition(), pos = r->transform().position();
        EXPECT_NEAR(c.local.y, local.y, 1e-4f);
        EXPECT_NEAR(c.local.x, local.x, 1e-4f);
        EXPECT_NEAR(c.worldPos.y, pos.y, 1e-4f);
        EXPECT_NEAR(c.worldPos.x, pos.x, 1e-4f);
    }
}

TEST_F(PoolTest, AnEmptyFixedPoolGivesNothingAndCreatesNothing) {
    Pool<Rotate> pool(false, kRotor, 0, Home());
    // Taken after construction, so the final comparison covers just the two GetElement calls.
    const size_t before = world->objectCount();
    EXPECT_EQ(nullptr, pool.GetElement());
    EXPECT_EQ(nullptr, pool.GetElement(nullptr, false));
    EXPECT_EQ(before, world->objectCount());
}

TEST_F(PoolTest, ADynamicPoolGrowsWhenDry) {
    auto* other = Make("Other");
    Pool<Rotate> pool(true, kRotor, 1, Home());
    Rotate* a = pool.GetElement();
    // The queue is already dry here, so the next call has to build. The count then rises by 2, for
    // the copy and the child it brings.
    const size_t before = world->objectCount();
    Rotate* b = pool.GetElement(&other->transform(), false);
    ASSERT_NE(nullptr, b);
    EXPECT_NE(a, b);
    EXPECT_EQ(before + 2, world->objectCount());
    EXPECT_EQ("Rotor", b->gameObject().name());
    EXPECT_EQ(&other->transform(), b->transform().parent());
    EXPECT_TRUE(b->gameObject().activeInHierarchy());
    EXPECT_EQ(0, pool.IdleCount());  // handed out at once, never queued
}

TEST_F(PoolTest, ReturnedElementsWaitInactiveAtTheBackOfTheQueue) {
    auto* other = Make("Other");
    other->transform().SetPosition({0, 50, 0});
    Pool<Rotate> pool(false, kRotor, 2, Home());
    Rotate* a = pool.GetElement(&other->transform(), false);
    // The parent's (0, 50, 0) plus local (1, 2, 3) gives (1, 52, 3). Back under home at x = 10,
    // the element can keep that place only if its local x becomes -9.
    const Vector3 whereItWas = a->transform().position();
    pool.ReturnElement(a);
    EXPECT_FALSE(a->gameObject().activeSelf());
    EXPECT_EQ(Home(), a->transform().parent());
    EXPECT_EQ(whereItWas, a->transform().position());  // world pose kept on return
    EXPECT_EQ(2, pool.IdleCount());
    // The queue went from [a, second] to [second] when a was taken, and to [second, a] when it
    // came back.
    Rotate* next = pool.GetElement();
    EXPECT_NE(a, next);  // the one that stayed idle is older
    EXPECT_EQ(a, pool.GetElement());
}

TEST_F(PoolTest, ReturningTwiceQueuesOnce) {
    Pool<Rotate> pool(false, kRotor, 1, Home());
    Rotate* a = pool.GetElement();
    pool.ReturnElement(a);
    // Neither the repeated return nor the null one may add an entry. A duplicate entry would let
    // two callers hold the same element.
    pool.ReturnElement(a);
    pool.ReturnElement(nullptr);
    EXPECT_EQ(1, pool.IdleCount());
    EXPECT_EQ(a, pool.GetElement());
    EXPECT_EQ(nullptr, pool.GetElement());  // not the same element to a second caller
}

TEST_F(PoolTest, ClearDestroysOnlyIdleElements) {
    Pool<Rotate> pool(false, kRotor, 3, Home());
    // Child 0 is the one handed out below, so children 1 and 2 are those Clear has to destroy.
    // Handles test false once their object is gone, where raw pointers would dangle.
    engine::Handle<engine::GameObject> idle1 = &Home()->GetChild(1)->gameObject();
    engine::Handle<engine::GameObject> idle2 = &Home()->GetChild(2)->gameObject();
    engine::Handle<Rotate> out = pool.GetElement();
    pool.Clear();
    EXPECT_EQ(0, pool.IdleCount());
    Step(1);
    EXPECT_FALSE(idle1);
    EXPECT_FALSE(idle2);
    ASSERT_TRUE(out);
    EXPECT_TRUE(out->gameObject().activeInHierarchy());
    // A fixed pool does not refill after Clear, so it has nothing to give until an element is
    // returned.
    EXPECT_EQ(nullptr, pool.GetElement());
    // A handed-out element can still come back after a clear.
    pool.ReturnElement(out.get());
    EXPECT_EQ(out.get(), pool.GetElement());
}

TEST_F(PoolTest, IdleElementsDestroyedElsewhereAreSkipped) {
    Pool<Rotate> pool(false, kRotor, 2, Home());
    engine::GameObject* first = &Home()->GetChild(0)->gameObject();
    engine::Transform* second = Home()->GetChild(1);
    world->Destroy(first);
    // No frame has run since Destroy, yet the object no longer counts as idle.
    EXPECT_EQ(1, pool.IdleCount());
    EXPECT_EQ(second, &pool.GetElement()->transform());  // not the dying one
    Step(1);
    // One of the two elements was destroyed and the other is handed out, so the queue is dry.
    EXPECT_EQ(nullptr, pool.GetElement());
}

TEST_F(PoolTest, AnUnsuitableTemplateIsReportedAndGivesNothing) {
    testing_support::ExpectLoggedErrors();
    // Echo is static state, so it is switched back on at the end of the test.
    engine::Log::SetEcho(false);
    // Both pools are dynamic, so an empty queue alone would not explain a null result: GetElement
    // may try to build a new element, and that has to fail as well.
    Pool<Rotate> missingType(true, "Templates/PlainBox", 2, Home());
    EXPECT_EQ(0, missingType.IdleCount());
    EXPECT_FALSE(engine::Log::Errors().empty());
    EXPECT_EQ(nullptr, missingType.GetElement());
    Pool<Rotate> missingFile(true, "Templates/NoSuchThing", 1, Home());
    EXPECT_EQ(0, missingFile.IdleCount());
    // A frame passes before the children are counted, so that any rejected copy has time to be
    // destroyed.
    Step(1);
    EXPECT_EQ(0, Home()->childCount());  // nothing half-made is left behind
    engine::Log::SetEcho(true);
}

TEST_F(PoolTest, FactoryPoolsRunTheLifecycleOfTheirElements) {
    int made = 0;
    Pool<Tracked> pool(
        true,
        [&](engine::Transform* parent) {
            auto* go = world->CreateGameObject("Tracked");
            // The factory receives the parent from the pool and must attach the object itself.
            go->transform().SetParent(parent, false);
            auto* t = go->AddComponent<Tracked>();
            t->counts = &counts;
            ++made;
            return t;
        },
        2, Home());
    EXPECT_EQ(2, made);
    EXPECT_EQ(0, counts.enables);   // the factory's components woke before the counter was set
    EXPECT_EQ(2, counts.disables);  // then the pool put them to sleep
    Step(1);
    EXPECT_EQ(0, counts.starts);  // idle elements never start
    Tracked* a = pool.GetElement();
    EXPECT_EQ(1, counts.enables);
    Step(1);
    EXPECT_EQ(1, counts.starts);
    pool.ReturnElement(a);
    EXPECT_EQ(3, counts.disables);
    Tracked* b = pool.GetElement(nullptr, true);
    EXPECT_NE(a, b);  // the element that never left is older
    // This is the third counted enable: a, then b, then a again.
    EXPECT_EQ(a, pool.GetElement());
    EXPECT_EQ(3, counts.enables);
    Step(1);
    EXPECT_EQ(2, counts.starts);  // b starts; a does not start again
}

TEST_F(PoolTest, WithoutADefaultParentIdleElementsWaitAtTheSceneRoot) {
    Pool<Rotate> pool(false, kRotor, 1, nullptr);
    Rotate* r = pool.GetElement();
    ASSERT_NE(nullptr, r);
    EXPECT_EQ(nullptr, r->transform().parent());
    // Without a parent the local pose is the world pose, so home's x offset of 10 does not appear.
    EXPECT_EQ((Vector3{1, 2, 3}), r->transform().position());
}

}  // namespace
