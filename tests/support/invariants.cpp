/*
 * Compares the state of the process after a test with a baseline taken before it, and turns each
 * difference into a line of text. The live object count is relative to the baseline, while the
 * world, listeners and render lists must be back to none. The errors-expected flag travels
 * separately: a test sets it, and the listener in main.cpp takes it and passes it in.
 */
#include "support/invariants.h"

#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/type_name.h"
#include "platform/core/world.h"
#include "platform/render/render_list.h"
#include "platform/window/back_action.h"

namespace testing_support {

namespace {
bool g_errorsExpected = false;
}

void ExpectLoggedErrors() { g_errorsExpected = true; }
// Reading also clears the flag, so one test's permission cannot carry over to the next.
bool TakeErrorsExpected() {
    const bool expected = g_errorsExpected;
    g_errorsExpected = false;
    return expected;
}

const std::vector<StaticEvent>& EngineStaticEvents() {
    static const std::vector<StaticEvent> events = {
        {"engine::BackAction", [] { return engine::BackAction::listenerCount(); }},
    };
    return events;
}

InvariantBaseline TakeInvariantBaseline() { return {engine::Object::LiveCount()}; }

std::vector<std::string> BrokenInvariants(const InvariantBaseline& before, bool errorsExpected) {
    std::vector<std::string> broken;
    if (engine::World::Current() != nullptr) {
        broken.push_back("a world is still current: every world the test made must be destroyed");
    }
    const size_t live = engine::Object::LiveCount();
    // Unequal in either direction counts: 10 objects before and 9 after is reported too.
    if (live != before.liveObjects) {
        broken.push_back("live objects: " + std::to_string(before.liveObjects) + " at the start, " +
                         std::to_string(live) + " at the end");
    }
    // Holds the addresses of the two tables, so neither vector is copied.
    for (const auto* table : {&EngineStaticEvents(), &GameStaticEvents()}) {
        for (const StaticEvent& event : *table) {
            if (const size_t n = event.listeners(); n != 0) {
                broken.push_back(std::string(event.name) + " still has " + std::to_string(n) + " listener(s)");
            }
        }
    }
    for (const engine::RenderListInfo& list : engine::AllRenderLists()) {
        if (const size_t n = list.size(); n != 0) {
            broken.push_back("RenderList<" + engine::DemangledTypeName(*list.type) + "> still holds " +
                             std::to_string(n) + " entr" + (n == 1 ? "y" : "ies"));
        }
    }
    if (!errorsExpected) {
        for (const std::string& error : engine::Log::Errors()) {
            broken.push_back("unexpected logged error: " + error);
        }
    }
    return broken;
}

}  // namespace testing_support
