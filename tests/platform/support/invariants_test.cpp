// The end-of-test checks themselves: each broken invariant is named, and a clean
// state reports nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/render/mesh_renderer.h"
#include "platform/window/back_action.h"
#include "support/invariants.h"

namespace {

using testing_support::BrokenInvariants;
using testing_support::TakeInvariantBaseline;

// Looks for a fragment in any one line, so the tests depend neither on the order of the reports
// nor on their full wording.
bool Mentions(const std::vector<std::string>& lines, const std::string& fragment) {
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& l) { return l.find(fragment) != std::string::npos; });
}

TEST(InvariantsTest, ACleanStateBreaksNothing) {
    EXPECT_TRUE(BrokenInvariants(TakeInvariantBaseline(), false).empty());
}

TEST(InvariantsTest, ALiveWorldAndItsObjectsAreReported) {
    // Taken before the world is made, so that the world's objects count as left over against it.
    const auto before = TakeInvariantBaseline();
    auto world = std::make_unique<engine::World>(1);
    world->CreateGameObject("Leftover")->AddComponent<engine::MeshRenderer>();
    const auto broken = BrokenInvariants(before, false);
    EXPECT_TRUE(Mentions(broken, "a world is still current"));
    EXPECT_TRUE(Mentions(broken, "live objects"));
    EXPECT_TRUE(Mentions(broken, "RenderList<engine::MeshRenderer> still holds 1 entry"));
    // The same baseline is used again after the world has gone: the reports must vanish with it,
    // which shows they came from the world and its contents.
    world.reset();
    EXPECT_TRUE(BrokenInvariants(before, false).empty());
}

TEST(InvariantsTest, AListenerLeftOnAStaticEventIsReportedByName) {
    const int id = engine::BackAction::Subscribe([] { return false; });
    // This baseline is taken after the subscription and the listener is reported all the same, so
    // being present at the baseline does not excuse a listener.
    EXPECT_TRUE(Mentions(BrokenInvariants(TakeInvariantBaseline(), false), "engine::BackAction still has 1 listener"));
    engine::BackAction::Unsubscribe(id);
    EXPECT_TRUE(BrokenInvariants(TakeInvariantBaseline(), false).empty());
}

TEST(InvariantsTest, LoggedErrorsFailUnlessTheTestExpectsThem) {
    // Echo is off only around the deliberate error; the error is still recorded, as the next check
    // needs.
    engine::Log::SetEcho(false);
    engine::Log::Error("something broke");
    engine::Log::SetEcho(true);
    EXPECT_TRUE(Mentions(BrokenInvariants(TakeInvariantBaseline(), false), "unexpected logged error: something broke"));
    // The recorded error is still there; only the flag differs, and it alone turns the same state
    // into a pass.
    EXPECT_TRUE(BrokenInvariants(TakeInvariantBaseline(), true).empty());
    // Recorded errors outlive the test body, so this one is dropped before it can count against a
    // later check.
    engine::Log::ClearErrors();
}

}  // namespace
