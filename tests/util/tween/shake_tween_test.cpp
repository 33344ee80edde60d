// Shakes: they move around the start, fade out, and always end where they began.
#include "util/tween/shake_tween.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/game_object.h"
#include "support/world_fixture.h"

namespace {

using ZBGameplay::ShakeSettings;
using ZBGameplay::ShakeTween;

class ShakeTweenTest : public testing_support::WorldFixture {};

// Has no behaviour of its own; the test needs a component to start the shake's task on.
class Host : public engine::Component {};

TEST_F(ShakeTweenTest, AScaleShakeMovesAwayWithinItsStrengthAndEndsExactlyAtTheStart) {
    engine::GameObject* go = Make("Stack");
    // The y scale differs from x and z, so a shake that ended at a uniform scale would be caught.
    go->transform().SetLocalScale({1.0f, 2.0f, 1.0f});
    ShakeSettings s;
    s.duration = 0.5f;
    s.strength = 0.3f;
    s.vibrato = 10;
    bool finished = false;
    auto* host = go->AddComponent<Host>();
    float furthest = 0.0f;
    host->StartTask(ShakeTween::ShakeScale(&go->transform(), s, [&] { finished = true; }));
    for (int i = 0; i < 29; ++i) {
        Step(1);
        const engine::Vector3 d = go->transform().localScale() - engine::Vector3{1.0f, 2.0f, 1.0f};
        furthest = std::max(furthest, d.magnitude());
        // The bound is on the length of the whole offset, not on each axis; the small margin
        // allows for float rounding.
        EXPECT_LE(d.magnitude(), s.strength + 1e-4f);
    }
    EXPECT_GT(furthest, 0.05f) << "it shakes";
    Step(5);
    EXPECT_TRUE(finished);
    // Compared exactly: offsets that were added and taken away again could leave a rounding error,
    // so the start value itself must come back.
    EXPECT_EQ(go->transform().localScale().y, 2.0f);
    EXPECT_EQ(go->transform().localScale().x, 1.0f);
}

TEST(ShakeOffsetTest, JumpsFadeOutAndWithNoRandomnessTurnStraightBack) {
    ShakeSettings s;
    s.strength = 1.0f;
    s.randomness = 0.0f;
    // Jump 0 of 4 has the full strength of 1. No world is needed, since the previous offset, the
    // jump index and the settings are passed in.
    const engine::Vector3 first = ShakeTween::NextOffset({0, 0, 0}, 0, 4, s, 0.3f, 0.7f);
    EXPECT_NEAR(first.magnitude(), 1.0f, 1e-5f);
    // Jump 2 of 4 leaves 1 - 2/4 = 0.5 of the strength. The last two arguments differ from the
    // first call, yet with randomness 0 the direction must still be the exact opposite.
    const engine::Vector3 second = ShakeTween::NextOffset(first, 2, 4, s, 0.9f, 0.1f);
    EXPECT_NEAR(second.magnitude(), 0.5f, 1e-5f) << "half way through, half as strong";
    EXPECT_NEAR(engine::Vector3::Dot(first.normalized(), second.normalized()), -1.0f, 1e-4f);
    s.fadeOut = false;
    // With the fade this jump would be down to 0.25; without it the length stays 1.
    EXPECT_NEAR(ShakeTween::NextOffset(first, 3, 4, s, 0.5f, 0.5f).magnitude(), 1.0f, 1e-5f);
}

}  // namespace
