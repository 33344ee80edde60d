// Events and operations that level and screen assets wire up, as an editor would:
// the control tutorial's go event, the swipe detector's four lists, the timer's
// timed actions and the touch controls' resets all load and run from an asset.
#include <gtest/gtest.h>

#include <string>

#include "crowd/control/swipe_detector.h"
#include "economy/timer/timer_widget.h"
#include "game_registration.h"
#include "platform/core/game_object.h"
#include "platform/core/scene_manager.h"
#include "platform/publisher/ui_animator.h"
#include "platform/ui/selectable.h"
#include "support/asset_root.h"

namespace {

// Loads the Bindings scene and fires the event lists stored in it, to show that calls named in an
// asset reach their components. Each test looks objects up by name, invokes a list directly
// instead of simulating a gesture or click, and reads the effect on the Flag object or the Timer's
// animator. Component types are registered before the scene loads, and a failed load ends the test
// in SetUp.
class EditorBindingsTest : public testing_support::AssetRootFixture {
protected:
    EditorBindingsTest() : AssetRootFixture("bindings") {}
    void SetUp() override {
        AssetRootFixture::SetUp();
        RegisterAllComponents();
        std::string error;
        ASSERT_TRUE(world->scenes().LoadSceneNow("Bindings", engine::LoadSceneMode::Single, error)) << error;
    }
    // Gives null both for a missing object and for an object without the component.
    template <class T>
    T* On(const char* name) {
        engine::GameObject* go = world->Find(name);
        return go ? go->GetComponent<T>() : nullptr;
    }
};

TEST_F(EditorBindingsTest, SwipeListsRunTheirBoundCalls) {
    auto* swipes = On<ZBGameplay::SwipeDetector>("Swipes");
    ASSERT_NE(swipes, nullptr);
    engine::GameObject* flag = world->Find("Flag");
    // Up hides the flag and down shows it again, so each check sees a change made by its own call.
    swipes->m_onSwipeUp.Invoke();
    EXPECT_FALSE(flag->activeSelf());
    swipes->m_onSwipeDown.Invoke();
    EXPECT_TRUE(flag->activeSelf());
    // The left list is only inspected: one call, with its method name intact.
    EXPECT_EQ(swipes->m_onSwipeLeft.calls().size(), 1u);
    EXPECT_EQ(swipes->m_onSwipeLeft.calls()[0].method, "GOEvent");
    swipes->m_onSwipeRight.Invoke();
    EXPECT_EQ(On<engine::UIAnimator>("Timer")->CurrentStateName(), "Idle");
}

TEST_F(EditorBindingsTest, AButtonStartsTheTimerAndItsTimedActionRunsAtItsSecond) {
    auto* button = On<engine::Button>("Controls");
    ASSERT_NE(button, nullptr);
    engine::GameObject* flag = world->Find("Flag");
    EXPECT_EQ(button->boundOnClick().calls().size(), 4u);
    button->boundOnClick().Invoke();
    auto* timer = On<ZBGameplay::TimerWidget>("Timer");
    EXPECT_TRUE(timer->IsRunning());
    // Enough ticks to carry the timer past the second its action is set for.
    Step(70);
    EXPECT_EQ(On<engine::UIAnimator>("Timer")->CurrentStateName(), "Timewidget");
    EXPECT_FALSE(flag->activeSelf());
    // Covers bound calls whose effect no check above looks at. The streamed front() is evaluated
    // only when the check fails, so the list then has an entry.
    EXPECT_TRUE(engine::Log::Errors().empty()) << engine::Log::Errors().front();
}

}  // namespace
