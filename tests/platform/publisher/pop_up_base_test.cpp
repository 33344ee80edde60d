/*
 * Follows a pop-up from its template to its destruction. ShowPopup builds the object and starts
 * its opening animation, Close starts the closing one, and the closed callback runs once that has
 * played out and the object is gone. The remaining tests cover the parent a pop-up is placed under
 * and templates that can't give one.
 */
#include <gtest/gtest.h>

#include "platform/core/component_registry.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/publisher/pop_up_base.h"
#include "platform/publisher/ui_animator.h"
#include "support/asset_root.h"
#include "support/invariants.h"

namespace {

class PopUpBaseTest : public testing_support::AssetRootFixture {
protected:
    PopUpBaseTest() : AssetRootFixture("publisher") {}
    void SetUp() override {
        AssetRootFixture::SetUp();
        // The registry outlasts a single test, so the types are registered just the first time.
        // Finding UIAnimator stands for both, which makes it necessary to register the two
        // together.
        if (!engine::ComponentRegistry::Get().Find("UIAnimator")) {
            engine::ComponentRegistry::Get().Register<engine::UIAnimator>("UIAnimator");
            engine::ComponentRegistry::Get().Register<engine::PopUpBase>("PopUpBase");
        }
    }
    testing_support::Recorder rec;
};

TEST_F(PopUpBaseTest, ShowPopupBuildsTheTemplatePlaysItsStatesAndClosesOnce) {
    engine::PopUpBase* popUp = engine::PopUpBase::ShowPopup("Prefabs/Popups/TestPopUp", [&] { rec.Add("closed"); });
    ASSERT_NE(popUp, nullptr);
    // The raw popUp pointer dangles once the pop-up is destroyed; the handle can still be tested
    // afterwards, as the last check does.
    engine::Handle<engine::GameObject> object(&popUp->gameObject());
    auto* animator = popUp->GetComponent<engine::UIAnimator>();
    ASSERT_NE(animator, nullptr);
    EXPECT_EQ(animator->CurrentStateName(), "SlideOn");
    EXPECT_TRUE(popUp->IsShowing());
    Step(20);
    EXPECT_EQ(popUp->transform().localPosition().y, 0.0f);
    popUp->Close();
    EXPECT_EQ(animator->CurrentStateName(), "SlideOff");
    EXPECT_TRUE(rec.events.empty());
    Step(20);
    EXPECT_EQ(rec.events, std::vector<std::string>{"closed"});
    EXPECT_FALSE(object);
}

TEST_F(PopUpBaseTest, ShowPopupUnderTheDefaultParent) {
    engine::GameObject* canvas = Make("Canvas");
    engine::PopUpBase::SetDefaultParent([&] { return &canvas->transform(); });
    engine::PopUpBase* popUp = engine::PopUpBase::ShowPopup("Prefabs/Popups/TestPopUp");
    // The callback refers to the local canvas, so it is cleared before the assertion below, which
    // could leave the test early.
    engine::PopUpBase::SetDefaultParent({});
    ASSERT_NE(popUp, nullptr);
    EXPECT_EQ(popUp->transform().parent(), &canvas->transform());
}

TEST_F(PopUpBaseTest, TemplatesThatAreMissingOrHoldNoPopUpGiveNullAndAreLogged) {
    testing_support::ExpectLoggedErrors();
    engine::Log::SetEcho(false);
    EXPECT_EQ(engine::PopUpBase::ShowPopup("Prefabs/Popups/Nowhere", [&] { rec.Add("closed"); }), nullptr);
    EXPECT_EQ(engine::PopUpBase::ShowPopup("Prefabs/Popups/NoPopUp"), nullptr);
    engine::Log::SetEcho(true);
    EXPECT_EQ(engine::Log::Errors().size(), 2u);
    // No pop-up was made, so there is nothing to close and the callback passed to the first call
    // must not run.
    EXPECT_TRUE(rec.events.empty());
}

}  // namespace
