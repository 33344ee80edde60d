// Scoped subscriptions: a token unsubscribes exactly once, whichever way it ends.
#include <gtest/gtest.h>

#include <concepts>
#include <memory>
#include <utility>

#include "flow/events/delegate.h"
#include "flow/events/subscription.h"

namespace {

using Basic = Delegate<void()>;

struct Counter {
    int calls = 0;
    void Hit() { ++calls; }
};

// A token is the only way onto a list: subscribing or removing by handler is not open
// to callers, so no listener can subscribe and forget to leave.
template <class Event>
concept SubscribesWithoutAToken = requires(Event& event, const Basic& handler) {
    // Each alternative has its own requires-expression because one expression holds only when all
    // its statements compile. Put together, the four calls would catch only a class offering all
    // of them; joined by ||, a single callable one is enough.
    event.Subscribe(handler);
}
|| requires(Event& event, const Basic& handler) { event.Unsubscribe(handler); }
|| requires(Event& event, const Basic& handler) { event.Add(handler); }
|| requires(Event& event, const Basic& handler) { event.Remove(handler); };
template <class Event>
concept ConnectsWithAToken = requires(Event& event, const Basic& handler) {
    { event.Connect(handler) } -> std::same_as<Subscription>;
};
// A private member fails a requirement just as an absent one does, so the event may keep such
// methods for itself and still pass.
static_assert(ConnectsWithAToken<MulticastEvent<Basic>> && !SubscribesWithoutAToken<MulticastEvent<Basic>>);
static_assert(ConnectsWithAToken<MulticastAction<>> && !SubscribesWithoutAToken<MulticastAction<>>);

TEST(SubscriptionTest, ResettingOrDestroyingTheTokenUnsubscribes) {
    MulticastEvent<Basic> event;
    Counter a, b;
    Subscription first = event.Connect(Basic::Bind<&Counter::Hit>(&a));
    {
        // This token lives only to the closing brace, so its handler hears the first raise and
        // misses the two later ones.
        Subscription second = event.Connect(Basic::Bind<&Counter::Hit>(&b));
        event.Raise();
    }
    // Only first is still connected here: a goes from 1 to 2 and b stays at 1. The third raise,
    // after the reset, reaches nobody.
    event.Raise();
    first.reset();
    event.Raise();
    EXPECT_EQ(a.calls, 2);
    EXPECT_EQ(b.calls, 1);
    EXPECT_EQ(event.SubscriberCount(), 0u);
}

TEST(SubscriptionTest, AMovedTokenUnsubscribesOnceFromItsNewPlace) {
    MulticastEvent<Basic> event;
    Counter a;
    Subscription moved;
    {
        Subscription original = event.Connect(Basic::Bind<&Counter::Hit>(&a));
        moved = std::move(original);
        // Reading the moved-from token is deliberate: a move must leave it disconnected, or its
        // destructor at the brace below would end the subscription that moved now owns.
        EXPECT_FALSE(original.connected());
    }
    EXPECT_TRUE(moved.connected());
    EXPECT_EQ(event.SubscriberCount(), 1u) << "the moved-from token going away must not unsubscribe";
    Subscription again = std::move(moved);
    again.reset();
    EXPECT_EQ(event.SubscriberCount(), 0u);
}

TEST(SubscriptionTest, ADoubleResetRemovesOnlyItsOwnSubscription) {
    MulticastEvent<Basic> event;
    Counter a;
    Subscription one = event.Connect(Basic::Bind<&Counter::Hit>(&a));
    // Both handlers bind the same object and method, so they cannot be told apart by what they
    // call. Only the token knows which subscription is its own.
    Subscription two = event.Connect(Basic::Bind<&Counter::Hit>(&a));
    one.reset();
    one.reset();
    EXPECT_EQ(event.SubscriberCount(), 1u) << "a second reset must not take the other subscription with it";
    event.Raise();
    EXPECT_EQ(a.calls, 1);
}

TEST(SubscriptionTest, MoveAssigningOverALiveTokenEndsTheOldSubscription) {
    MulticastEvent<Basic> event;
    Counter a, b;
    Subscription token = event.Connect(Basic::Bind<&Counter::Hit>(&a));
    // The new subscription is made before the assignment runs, so the event briefly holds both.
    // The assignment must then end the old one, otherwise a would be called by the raise below.
    token = event.Connect(Basic::Bind<&Counter::Hit>(&b));
    event.Raise();
    EXPECT_EQ(a.calls, 0);
    EXPECT_EQ(b.calls, 1);
}

// A handler that ends another listener's token (as a destroyed listener would) in the
// middle of a raise: nothing breaks, and the listener is gone from the next raise.
TEST(SubscriptionTest, DestroyingATokenDuringARaiseTakesEffectFromTheNextRaise) {
    MulticastEvent<Basic> event;
    Counter later;
    // The token sits in a unique_ptr so that the handler below can destroy it from outside,
    // through a pointer to that unique_ptr.
    auto laterToken = std::make_unique<Subscription>(event.Connect(Basic::Bind<&Counter::Hit>(&later)));
    struct Killer {
        std::unique_ptr<Subscription>* victim;
        void Hit() { victim->reset(); }
    } killer{&laterToken};
    // Connected after later, so the list loses an earlier entry while the raise is under way.
    Subscription killerToken = event.Connect(Basic::Bind<&Killer::Hit>(&killer));
    event.Raise();
    EXPECT_EQ(laterToken, nullptr);
    // The count is taken as it stands, so the test does not fix whether later is still called in
    // the first raise. In the second raise the killer resets a unique_ptr that is already null,
    // which does nothing.
    const int afterFirst = later.calls;
    event.Raise();
    EXPECT_EQ(later.calls, afterFirst);
    EXPECT_EQ(event.SubscriberCount(), 1u);
}

TEST(SubscriptionTest, ASetEndsEverySubscriptionOnResetAndOnDestruction) {
    MulticastEvent<Basic> event;
    MulticastAction<int> action;
    Counter a;
    int seen = 0;
    {
        SubscriptionSet set;
        set += event.Connect(Basic::Bind<&Counter::Hit>(&a));
        set += action.Connect(Delegate<void(int)>::FromCallable(&seen, [&seen](int v) { seen += v; }));
        set += event.Connect(Basic{});  // an empty handler gives an empty token, not kept
        EXPECT_EQ(set.size(), 2u);
        event.Raise();
        action(3);
        set.reset();
        EXPECT_TRUE(set.empty());
        EXPECT_EQ(event.SubscriberCount(), 0u);
        EXPECT_FALSE(action);
        // A reset set can be filled again. This last subscription is never raised; it is there for
        // the destructor to end.
        set += event.Connect(Basic::Bind<&Counter::Hit>(&a));
    }
    EXPECT_EQ(event.SubscriberCount(), 0u) << "the destructor is the backstop";
    EXPECT_EQ(a.calls, 1);
    EXPECT_EQ(seen, 3);
}

}  // namespace
