// Cost of raising a static event, the per-frame price of the round's event bus.
#include <benchmark/benchmark.h>

#include <vector>

#include "flow/events/delegate.h"

namespace {

using Basic = Delegate<void()>;
using Pair = Delegate<void(int, int)>;

// DoNotOptimize keeps the counting in the handlers from being optimized away.
struct Listener {
    int calls = 0;
    int sum = 0;
    void OnEvent() { benchmark::DoNotOptimize(++calls); }
    void OnPair(int a, int b) { benchmark::DoNotOptimize(sum += a + b); }
};

void BM_Raise(benchmark::State& state) {
    MulticastEvent<Basic> event;
    // Sized once and never grown, since the delegates keep pointers to the elements and a
    // reallocation would leave them dangling.
    std::vector<Listener> listeners(static_cast<size_t>(state.range(0)));
    // Declared last, so destroyed first, while the event and its listeners still exist.
    SubscriptionSet subscribed;
    for (auto& l : listeners) subscribed += event.Connect(Basic::Bind<&Listener::OnEvent>(&l));
    for (auto _ : state) event.Raise();
    // One item is one Raise, whatever the listener count: with Arg(100) an item covers 100 handler
    // calls.
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Raise)->Arg(0)->Arg(1)->Arg(10)->Arg(100);

void BM_RaiseWithArguments(benchmark::State& state) {
    MulticastEvent<Pair> event;
    std::vector<Listener> listeners(10);
    SubscriptionSet subscribed;
    for (auto& l : listeners) subscribed += event.Connect(Pair::Bind<&Listener::OnPair>(&l));
    int i = 0;
    // The first argument changes on each pass, so a listener's sum grows by 4, then 5, then 6.
    for (auto _ : state) event.Raise(++i, 3);
}
BENCHMARK(BM_RaiseWithArguments);

// A listener coming and going (its token made and reset) while ten others stay subscribed.
void BM_SubscribeUnsubscribe(benchmark::State& state) {
    MulticastEvent<Basic> event;
    std::vector<Listener> listeners(10);
    SubscriptionSet subscribed;
    for (auto& l : listeners) subscribed += event.Connect(Basic::Bind<&Listener::OnEvent>(&l));
    Listener extra;
    // Bound once outside the loop, so the timing covers only Connect and reset.
    Basic handler = Basic::Bind<&Listener::OnEvent>(&extra);
    for (auto _ : state) {
        Subscription connection = event.Connect(handler);
        connection.reset();
    }
}
BENCHMARK(BM_SubscribeUnsubscribe);

}  // namespace

BENCHMARK_MAIN();
