/*
 * Stresses MulticastEvent with four writer threads that add and remove handlers while the main
 * thread raises the event. Writers wait at a common start flag, then connect each of their
 * handlers twice and drop one or both of the tokens. After the threads are joined, the subscriber
 * count, one counted raise and the order of the list show whether a change was lost or applied
 * twice.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <thread>
#include <vector>

#include "flow/events/delegate.h"

namespace {

using Basic = Delegate<void()>;

struct Counter {
    // Relaxed order is enough, since the number is a plain tally and no other data is published
    // through it.
    std::atomic<int> calls{0};
    void Hit() { calls.fetch_add(1, std::memory_order_relaxed); }
};

// Writers race each other on one event while the main thread keeps raising it; every
// change must land exactly once, whatever the interleaving.
TEST(MulticastEventConcurrency, ConcurrentChangesAreNeitherLostNorDoubled) {
    constexpr int kWriters = 4;
    constexpr int kPerWriter = 300;
    // Declared before the kept tokens, so it is destroyed after them.
    MulticastEvent<Basic> event;
    std::vector<std::vector<Counter>> counters(kWriters);
    // A Counter cannot be copied or moved because of its atomic, so each row is built at full size
    // and moved in whole. The addresses then stay fixed, as the handlers and the map below
    // require.
    for (auto& own : counters) own = std::vector<Counter>(kPerWriter);

    // The odd ones stay subscribed until the end of the test.
    std::vector<std::vector<Subscription>> kept(kWriters);

    // Starts at the full count, not at zero, so the raise loop cannot end before the writers have
    // begun.
    std::atomic<int> running{kWriters};
    std::atomic<bool> go{false};
    std::vector<std::thread> writers;
    for (int w = 0; w < kWriters; ++w) {
        // w is captured by value because the loop goes on changing it while the thread runs.
        writers.emplace_back([&, w] {
            while (!go.load()) std::this_thread::yield();
            for (int i = 0; i < kPerWriter; ++i) {
                Basic h = Basic::Bind<&Counter::Hit>(&counters[static_cast<size_t>(w)][static_cast<size_t>(i)]);
                Subscription first = event.Connect(h);
                // Both subscriptions hold equal handlers, so dropping one token must take away
                // exactly one of the pair.
                Subscription second = event.Connect(h);
                second.reset();
                if (i % 2 == 0)
                    first.reset();  // even ones leave entirely
                else
                    kept[static_cast<size_t>(w)].push_back(std::move(first));
            }
            running.fetch_sub(1);
        });
    }

    go.store(true);
    size_t raises = 0;
    while (running.load() > 0) {
        event.Raise();
        ++raises;
    }
    for (auto& t : writers) t.join();

    // 4 writers with 300 handlers each, half of them kept, leaves 600.
    ASSERT_EQ(event.SubscriberCount(), static_cast<size_t>(kWriters * kPerWriter / 2));
    for (auto& own : counters) {
        // How often a handler ran during the race depends on timing, so the tallies are cleared
        // before the one raise that is checked.
        for (auto& c : own) c.calls.store(0);
    }
    event.Raise();
    for (int w = 0; w < kWriters; ++w) {
        for (int i = 0; i < kPerWriter; ++i) {
            // A 1 for an even index would be a lost removal, a 0 for an odd one a lost
            // subscription, and a 2 a doubled one.
            ASSERT_EQ(counters[static_cast<size_t>(w)][static_cast<size_t>(i)].calls.load(), i % 2 == 0 ? 0 : 1)
                << "writer " << w << ", handler " << i;
        }
    }
    // Each writer's survivors stay in that writer's own subscription order.
    std::map<const void*, std::pair<int, int>> owner;
    for (int w = 0; w < kWriters; ++w) {
        for (int i = 0; i < kPerWriter; ++i) owner[&counters[static_cast<size_t>(w)][static_cast<size_t>(i)]] = {w, i};
    }
    // Starts below index 0, so each writer's first survivor, index 1, passes the check.
    std::vector<int> lastIndex(kWriters, -1);
    for (const Basic& h : *event.Snapshot()) {
        auto [w, i] = owner.at(h.target());
        // Order is checked within one writer; how the writers interleave is left open.
        EXPECT_GT(i, lastIndex[static_cast<size_t>(w)]);
        lastIndex[static_cast<size_t>(w)] = i;
    }
}

}  // namespace
