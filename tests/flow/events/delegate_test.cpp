/*
 * Pins down what makes two delegates equal and how the multicast types built on them add, remove
 * and call handlers. Equality decides which entry a subscription token removes, so the identity
 * tests come first and the event tests rely on them. Handlers mostly write to a shared Recorder,
 * whose list shows who ran and in what order. The later tests change the list while it is being
 * called, and the rule they check is that a running call finishes with the list it started from.
 */
#include "flow/events/delegate.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "support/world_fixture.h"

namespace {

using testing_support::Recorder;
using Basic = Delegate<void()>;
using Pair = Delegate<void(int, int)>;

// Logs its own name with the method that ran, such as "a.first", so one list shows both target and
// method.
struct Listener {
    Recorder* recorder = nullptr;
    std::string name;
    void OnFirst() { recorder->Add(name + ".first"); }
    void OnSecond() { recorder->Add(name + ".second"); }
    void OnConst() const { recorder->Add(name + ".const"); }
    void Throw() { throw std::runtime_error(name); }
};

struct Base {
    int calls = 0;
    void Count() { ++calls; }
};
// The virtual destructor and the int give this base a size, which pushes Base away from the start
// of Derived.
struct Other {
    virtual ~Other() = default;
    int padding = 0;
};
// Base is not the first base, so a Derived* and its Base* differ in address.
struct Derived : Other, Base {};

int g_freeCalls = 0;
void FreeCount() { ++g_freeCalls; }
// Has the same body as FreeCount on purpose: two functions must stay two identities even if they
// do the same thing.
void FreeCountToo() { ++g_freeCalls; }

TEST(Delegate, IdentityIsTargetTogetherWithMethod) {
    Recorder r;
    Listener a{&r, "a"}, b{&r, "b"};
    EXPECT_EQ(Basic::Bind<&Listener::OnFirst>(&a), Basic::Bind<&Listener::OnFirst>(&a));
    EXPECT_FALSE(Basic::Bind<&Listener::OnFirst>(&a) == Basic::Bind<&Listener::OnFirst>(&b));
    EXPECT_FALSE(Basic::Bind<&Listener::OnFirst>(&a) == Basic::Bind<&Listener::OnSecond>(&a));
    // A pointer to const and a plain pointer to one object are the same target.
    EXPECT_EQ(Basic::Bind<&Listener::OnConst>(static_cast<const Listener*>(&a)), Basic::Bind<&Listener::OnConst>(&a));
}

TEST(Delegate, BasePointerAndDerivedPointerToOneObjectAreOneTarget) {
    Derived d;
    Base* asBase = &d;
    // If the two addresses were equal, the comparison below would pass without showing anything.
    ASSERT_NE(static_cast<void*>(asBase), static_cast<void*>(&d));
    // The pointer has to be converted to Base* before it is stored. Keeping the Derived address
    // would make the delegates unequal and the call would count in the wrong place.
    Basic viaDerived = Basic::Bind<&Base::Count>(&d);
    EXPECT_EQ(viaDerived, Basic::Bind<&Base::Count>(asBase));
    viaDerived();
    EXPECT_EQ(d.calls, 1);
}

TEST(Delegate, FreeFunctionsAndKeyedCallables) {
    // The counter is global, so it is reset here to keep the check independent of other tests.
    g_freeCalls = 0;
    EXPECT_EQ(Basic::Bind<&FreeCount>(), Basic::Bind<&FreeCount>());
    EXPECT_FALSE(Basic::Bind<&FreeCount>() == Basic::Bind<&FreeCountToo>());
    Basic::Bind<&FreeCount>()();
    EXPECT_EQ(g_freeCalls, 1);

    int keyA = 0, keyB = 0, sum = 0;
    // The digits show the order of the arguments: 1 * 10 + 2 = 12, where swapped ones would give
    // 21.
    Pair add = Pair::FromCallable(&keyA, [&sum](int x, int y) { sum += x * 10 + y; });
    add(1, 2);
    EXPECT_EQ(sum, 12);
    // The key is the identity, whatever the callable.
    EXPECT_EQ(add, Pair::FromCallable(&keyA, [](int, int) {}));
    // The same code under another key is another handler.
    EXPECT_FALSE(add == Pair::FromCallable(&keyB, [&sum](int x, int y) { sum += x * 10 + y; }));
    // A keyed callable never equals a method bound to the same object.
    Listener l{nullptr, "l"};
    EXPECT_FALSE(Basic::FromCallable(&l, [] {}) == Basic::Bind<&Listener::OnFirst>(&l));
}

TEST(Delegate, KeyedCallableKeepsItsStateAcrossCopies) {
    int key = 0;
    int calls = 0;
    // The count n lives inside the callable. If a copy had its own, each would count to 1 and
    // calls would end at 1.
    Basic original = Basic::FromCallable(&key, [&calls, n = 0]() mutable { calls = ++n; });
    Basic copy = original;
    original();
    copy();
    EXPECT_EQ(calls, 2);  // the copies share one callable
}

class MulticastEventTest : public ::testing::Test {
protected:
    Basic Handler(Listener& l) { return Basic::Bind<&Listener::OnFirst>(&l); }
    // Clears the log first, so the result covers this raise alone.
    std::vector<std::string> RaiseAndTake() {
        recorder.Clear();
        event.Raise();
        return recorder.events;
    }

    // Declared before the listeners, which hold its address.
    Recorder recorder;
    Listener a{&recorder, "a"}, b{&recorder, "b"}, c{&recorder, "c"};
    MulticastEvent<Basic> event;
    SubscriptionSet kept;  // tokens the test keeps to the end; they go before the event
};

TEST_F(MulticastEventTest, RaisingWithoutSubscribersDoesNothing) {
    EXPECT_TRUE(RaiseAndTake().empty());
    // An event without subscribers has a null list, not an empty one, so code that reads
    // Snapshot() has to check for that.
    EXPECT_EQ(event.Snapshot(), nullptr);
}

TEST_F(MulticastEventTest, HandlersRunInSubscriptionOrder) {
    // Connected as c, a, b so that an order by name or by address would show.
    kept += event.Connect(Handler(c));
    kept += event.Connect(Handler(a));
    kept += event.Connect(Handler(b));
    EXPECT_EQ(RaiseAndTake(), (std::vector<std::string>{"c.first", "a.first", "b.first"}));
}

TEST_F(MulticastEventTest, DuplicateRunsTwiceAndEachTokenRemovesOneOfThem) {
    Subscription firstA = event.Connect(Handler(a));
    Subscription onlyB = event.Connect(Handler(b));
    Subscription secondA = event.Connect(Handler(a));
    // The duplicate keeps its own place after b and is not merged with the first entry.
    EXPECT_EQ(RaiseAndTake(), (std::vector<std::string>{"a.first", "b.first", "a.first"}));
    // Equal handlers cannot be told apart, so the token of either removes the last one.
    firstA.reset();
    // The surviving a runs before b, so it was the entry at the end that went.
    EXPECT_EQ(RaiseAndTake(), (std::vector<std::string>{"a.first", "b.first"}));
    secondA.reset();
    EXPECT_EQ(RaiseAndTake(), (std::vector<std::string>{"b.first"}));
    onlyB.reset();
    // Removing the last handler brings back the null list.
    EXPECT_EQ(event.Snapshot(), nullptr);
}

TEST_F(MulticastEventTest, AStrangersTokenRemovesOnlyTheStranger) {
    // Each of these resembles a subscriber in one respect, the method or the object, or is of
    // another kind altogether, and must still not be mistaken for it.
    const struct {
        const char* what;
        Basic handler;
    } strangers[] = {
        {"other object", Handler(c)},
        {"other method", Basic::Bind<&Listener::OnSecond>(&a)},
        {"free function", Basic::Bind<&FreeCount>()},
        {"keyed callable on a subscriber", Basic::FromCallable(&a, [] {})},
    };
    for (const auto& s : strangers) {
        // The stranger comes first: a token that mistook a later subscriber for it
        // would remove that one (the last equal) instead.
        Subscription stranger = event.Connect(s.handler);
        // These tokens end with each turn of the loop, so the next stranger meets an empty event
        // again.
        Subscription first = event.Connect(Handler(a));
        Subscription second = event.Connect(Basic::Bind<&Listener::OnSecond>(&b));
        stranger.reset();
        EXPECT_EQ(event.SubscriberCount(), 2u) << s.what;
        EXPECT_EQ(RaiseAndTake(), (std::vector<std::string>{"a.first", "b.second"})) << s.what;
    }
    EXPECT_EQ(event.Snapshot(), nullptr);
}

TEST_F(MulticastEventTest, EmptyHandlerIsNotSubscribed) {
    Subscription none = event.Connect(Basic());
    // The token of an empty handler is not connected, and the event keeps no entry that could not
    // be called.
    EXPECT_FALSE(none.connected());
    EXPECT_EQ(event.SubscriberCount(), 0u);
}

TEST_F(MulticastEventTest, RaiseUsesTheListReadAtItsStart) {
    Listener late{&recorder, "late"};
    // Declared before the handler that assigns and resets them, because it captures them by
    // reference.
    Subscription lateToken, cToken;
    kept += event.Connect(Handler(a));
    Subscription changer = event.Connect(Basic::FromCallable(&recorder, [&] {
        recorder.Add("changer");
        lateToken = event.Connect(Handler(late));
        cToken.reset();
    }));
    cToken = event.Connect(Handler(c));
    // During this raise c has already been removed and late already added, yet c runs and late
    // does not.
    EXPECT_EQ(RaiseAndTake(), (std::vector<std::string>{"a.first", "changer", "c.first"}));

    // The changer goes first. Left in place it would connect late again in the next raise.
    changer.reset();
    EXPECT_EQ(RaiseAndTake(), (std::vector<std::string>{"a.first", "late.first"}));
}

TEST_F(MulticastEventTest, HandlerRemovingEveryoneDuringARaiseIsSafe) {
    SubscriptionSet everyone;
    // The handler drops its own subscription while it is running, so the raise must keep the list
    // and its callables alive until it is done.
    everyone += event.Connect(Basic::FromCallable(&recorder, [&] { everyone.reset(); }));
    everyone += event.Connect(Handler(a));
    // The subscription of a is gone by the time its turn comes, but the raise still works through
    // the list it began with.
    EXPECT_EQ(RaiseAndTake(), (std::vector<std::string>{"a.first"}));
    EXPECT_EQ(event.Snapshot(), nullptr);
}

TEST_F(MulticastEventTest, ThrowingHandlerStopsTheRaiseAndReachesTheRaiser) {
    Listener thrower{&recorder, "thrower"};
    kept += event.Connect(Handler(a));
    Subscription throwing = event.Connect(Basic::Bind<&Listener::Throw>(&thrower));
    kept += event.Connect(Handler(b));
    recorder.Clear();
    EXPECT_THROW(event.Raise(), std::runtime_error);
    // b was subscribed after the thrower and is not reached: the exception leaves the raise at
    // once.
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"a.first"}));
    // The list itself is intact.
    throwing.reset();
    EXPECT_EQ(RaiseAndTake(), (std::vector<std::string>{"a.first", "b.first"}));
}

TEST(MulticastEventArguments, EveryHandlerGetsTheRaisedArguments) {
    MulticastEvent<Pair> event;
    std::vector<std::pair<int, int>> seen;
    int k1 = 0, k2 = 0;
    SubscriptionSet tokens;
    tokens += event.Connect(Pair::FromCallable(&k1, [&](int x, int y) { seen.emplace_back(x, y); }));
    // Stores the pair the other way round, so the two entries can be told apart.
    tokens += event.Connect(Pair::FromCallable(&k2, [&](int x, int y) { seen.emplace_back(y, x); }));
    event.Raise(3, 7);
    EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{{3, 7}, {7, 3}}));
}

TEST(MulticastActionTest, EmptyUntilAddedAndInvokedInOrder) {
    MulticastAction<int> hook;
    // The action converts to false while it has no handlers, so callers can test it before the
    // call.
    EXPECT_FALSE(hook);
    std::vector<int> seen;
    int k1 = 0, k2 = 0;
    Subscription first = hook.Connect(Delegate<void(int)>::FromCallable(&k1, [&](int v) { seen.push_back(v); }));
    Subscription second = hook.Connect(Delegate<void(int)>::FromCallable(&k2, [&](int v) { seen.push_back(-v); }));
    // Shares its key with the first handler, which makes the two equal although their code
    // differs.
    Subscription third = hook.Connect(Delegate<void(int)>::FromCallable(&k1, [&](int v) { seen.push_back(v * 100); }));
    ASSERT_TRUE(hook);
    hook(2);
    EXPECT_EQ(seen, (std::vector<int>{2, -2, 200}));

    seen.clear();
    first.reset();  // key k1 twice: the last one with key k1 goes
    hook(3);
    // The token of the first handler took away the third one: v * 100 is gone and the plain v
    // still runs.
    EXPECT_EQ(seen, (std::vector<int>{3, -3}));

    // A stranger's token takes only the stranger.
    Subscription stranger = hook.Connect(Delegate<void(int)>::FromCallable(&seen, [](int) {}));
    stranger.reset();
    EXPECT_EQ(hook.size(), 2u);
    // The only k1 entry left is the one connected first, so that is what this token removes.
    third.reset();
    second.reset();
    EXPECT_FALSE(hook);
}

TEST(MulticastActionTest, RemovalDuringInvocationTakesEffectNextTime) {
    MulticastAction<> hook;
    Recorder r;
    Listener a{&r, "a"};
    // Declared before the remover, whose callable holds a reference to it.
    Subscription listener;
    Subscription remover = hook.Connect(Basic::FromCallable(&r, [&] { listener.reset(); }));
    listener = hook.Connect(Basic::Bind<&Listener::OnFirst>(&a));
    hook();
    hook();
    // Two calls but one entry: the listener still runs in the call that removes it and is absent
    // from the next.
    EXPECT_EQ(r.events, (std::vector<std::string>{"a.first"}));
}

}  // namespace
