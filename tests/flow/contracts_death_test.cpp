// Broken contracts abort with a message in debug builds (ENGINE_ASSERT); one row per
// contract. Release builds compile the checks out, so the table is skipped there.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "flow/events/delegate.h"
#include "platform/core/assert.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"
#include "platform/core/world.h"

namespace {

// Destroys its own object from inside Update, while that hook is still running on it.
class DestroysItselfNow : public engine::Component {
protected:
    void Update() override { world().DestroyImmediate(&gameObject()); }
};

// Destroys the parent, and with it the child whose Update is running. The object handed over is
// not the one with the hook, so the check has to look at descendants too. Needs a parent.
class DestroysItsParentNow : public engine::Component {
protected:
    void Update() override { world().DestroyImmediate(&transform().parent()->gameObject()); }
};

// Every teardown pass makes another object like itself: teardown never ends.
class Respawns : public engine::Component {
protected:
    void OnDestroy() override { world().CreateGameObject("again")->AddComponent<Respawns>(); }
};

// The method stays empty because the case that uses it aborts while binding, before any call.
struct Listener {
    void OnEvent() {}
};

// One contract: breakIt must break it and end in an abort, and message must match what the abort
// prints. EXPECT_DEATH treats message as a regular expression, so special characters in a new row
// would need escaping.
struct ContractCase {
    const char* name;
    std::function<void()> breakIt;
    const char* message;
};

// Found by the test framework when it prints a parameter. Without it a failing row would be shown
// as raw bytes.
void PrintTo(const ContractCase& c, std::ostream* os) { *os << c.name; }

class ContractDeathTest : public ::testing::TestWithParam<ContractCase> {};

TEST_P(ContractDeathTest, AbortsNamingTheContract) {
    // With the checks compiled out, breakIt would run on into undefined behaviour instead of
    // aborting.
    if (!ENGINE_ASSERTS_ON) GTEST_SKIP() << "contract checks are compiled out of this build";
    // This style runs the test binary afresh for the child process instead of carrying on from a
    // bare fork, which matters if other threads exist.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // breakIt runs in the child process, so the abort does not end the test run, and a breakIt
    // that returns normally counts as a failure.
    EXPECT_DEATH(GetParam().breakIt(), GetParam().message);
}

// The lambda at the end makes each row's name part of its test name, so names must be unique and
// made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Contracts, ContractDeathTest,
    ::testing::Values(ContractCase{"DeadHandleArrow",
                                   [] {
                                       // The world is created inside the lambda, so it lives in
                                       // the child process and nothing is left behind in the
                                       // parent.
                                       engine::World world;
                                       engine::Handle<engine::GameObject> h(world.CreateGameObject("gone"));
                                       // The object goes at once while the handle stays, so the
                                       // use that follows meets a target that existed and is gone.
                                       world.DestroyImmediate(h.get());
                                       (void)h->name();
                                   },
                                   "dereferenced a handle whose target is gone"},
                      ContractCase{"DeadHandleStar",
                                   [] {
                                       // The same situation through operator*, which needs the
                                       // check as much as operator-> does.
                                       engine::World world;
                                       engine::Handle<engine::GameObject> h(world.CreateGameObject("gone"));
                                       world.DestroyImmediate(h.get());
                                       (void)(*h).name();
                                   },
                                   "dereferenced a handle whose target is gone"},
                      ContractCase{"EmptyHandle",
                                   [] {
                                       // A handle that never had a target must stop with the same
                                       // message as one whose target has died.
                                       engine::Handle<engine::GameObject> h;
                                       (void)h->name();
                                   },
                                   "dereferenced a handle whose target is gone"},
                      ContractCase{"DestroyImmediateFromOwnHook",
                                   [] {
                                       engine::World world;
                                       world.CreateGameObject("self")->AddComponent<DestroysItselfNow>();
                                       // The contract is broken inside Update, so the world has to
                                       // be stepped. The abort may come in either of the two
                                       // steps.
                                       world.Step(1.0f / 60.0f);
                                       world.Step(1.0f / 60.0f);
                                   },
                                   "DestroyImmediate on an object whose own hook is running"},
                      ContractCase{"DestroyImmediateOfAnAncestorFromAHook",
                                   [] {
                                       engine::World world;
                                       engine::GameObject* parent = world.CreateGameObject("parent");
                                       engine::GameObject* child = world.CreateGameObject("child");
                                       // Linked before the first step, because the component
                                       // follows parent() in Update without a null test.
                                       child->transform().SetParent(&parent->transform());
                                       child->AddComponent<DestroysItsParentNow>();
                                       world.Step(1.0f / 60.0f);
                                       world.Step(1.0f / 60.0f);
                                   },
                                   "DestroyImmediate on an object whose own hook is running"},
                      ContractCase{"BindWithANullTarget",
                                   [] {
                                       // Binding alone must abort. The result is thrown away, so a
                                       // check made at call time would not be reached.
                                       Listener* nobody = nullptr;
                                       (void)Delegate<void()>::Bind<&Listener::OnEvent>(nobody);
                                   },
                                   "a method handler needs an object"},
                      ContractCase{"TeardownPastItsPassCap",
                                   [] {
                                       auto world = std::make_unique<engine::World>();
                                       world->CreateGameObject("first")->AddComponent<Respawns>();
                                       // Teardown starts here, with the world's destructor.
                                       // OnDestroy leaves a new object after each pass, so the
                                       // pass cap is what ends the loop.
                                       world.reset();
                                   },
                                   "world teardown exceeded its pass cap"}),
    [](const ::testing::TestParamInfo<ContractCase>& param_info) { return std::string(param_info.param.name); });

}  // namespace
