/*
 * Checks that a splash screen turns opaque as it wakes, stays until the level-generated event and
 * then destroys its own object. MakeSplash builds each splash, and handles to the objects show
 * whether they still exist after a step.
 */
#include "ui/widgets/fake_splash_screen.h"

#include <gtest/gtest.h>

#include "flow/gameplay_events.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "support/world_fixture.h"

namespace {

class FakeSplashScreenTest : public testing_support::WorldFixture {
protected:
    // Built inactive so the canvas group reference is in place before it wakes.
    FakeSplashScreen* MakeSplash(engine::CanvasGroup** groupOut = nullptr) {
        engine::GameObject* object = Make("Splash");
        object->SetActive(false);
        auto* group = object->AddComponent<engine::CanvasGroup>();
        // Different from the expected 1, so the test can tell that waking the splash set the
        // alpha.
        group->SetAlpha(0.2f);
        auto* splash = object->AddComponent<FakeSplashScreen>();
        splash->m_canvasGroup = group;
        object->SetActive(true);
        if (groupOut) *groupOut = group;
        return splash;
    }
};

TEST_F(FakeSplashScreenTest, CoversAtOnceAndRemovesItselfWhenTheLevelIsGenerated) {
    engine::CanvasGroup* group = nullptr;
    // A handle tests false once its object is destroyed, where a raw pointer would dangle.
    engine::Handle<engine::GameObject> splash(&MakeSplash(&group)->gameObject());
    EXPECT_FLOAT_EQ(group->alpha(), 1.0f);
    Step(3);
    EXPECT_TRUE(splash);
    GameplayEvents::SendLevelGeneratedEvent();
    Step();
    EXPECT_FALSE(splash);
    // Gone listeners are off the list: raising again reaches nothing stale.
    GameplayEvents::SendLevelGeneratedEvent();
    Step();
}

TEST_F(FakeSplashScreenTest, ASplashDestroyedEarlyStopsListening) {
    engine::Handle<engine::GameObject> first(&MakeSplash()->gameObject());
    engine::Handle<engine::GameObject> second(&MakeSplash()->gameObject());
    world->Destroy(first.get());
    Step();
    EXPECT_FALSE(first);
    // The first splash is already gone, so the event must reach the second without touching the
    // first.
    GameplayEvents::SendLevelGeneratedEvent();
    Step();
    EXPECT_FALSE(second);
}

}  // namespace
