#pragma once
// What every test must leave behind: no world, no objects it made, no listener on a
// process-wide event, nothing in a render list, and no logged error it did not ask
// for. tests/support/main.cpp checks these after every test of every binary.
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace testing_support {

// A process-wide event and how many listeners it holds now.
struct StaticEvent {
    const char* name;
    std::function<size_t()> listeners;
};

// The events of the engine, and those of the game when the binary links the game
// (each binary links exactly one definition of GameStaticEvents).
const std::vector<StaticEvent>& EngineStaticEvents();
const std::vector<StaticEvent>& GameStaticEvents();

// A test that makes errors on purpose (and checks them) says so, and the end-of-test
// check leaves them alone. Without it any logged error fails the test.
void ExpectLoggedErrors();

// The broken invariants, one line each; empty when all hold. Exposed so the checks
// themselves can be tested.
struct InvariantBaseline {
    size_t liveObjects = 0;
};
InvariantBaseline TakeInvariantBaseline();
std::vector<std::string> BrokenInvariants(const InvariantBaseline& before, bool errorsExpected);

}  // namespace testing_support
