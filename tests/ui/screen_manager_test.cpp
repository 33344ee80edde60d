/*
 * Tests the screen stack: which screen is current, which ones are active, how they are ordered
 * under the canvas, and when removed ones are destroyed. The fixture builds a root canvas, hands
 * it to the manager, and loads small templates by path. Removal has two stages: a screen leaves
 * the stack and is deactivated at once, but its object lives until the next step, so the tests
 * hold handles and check them on both sides of Step. The last tests cover the game's table of
 * screen ids and build the shipped templates.
 */
#include <gtest/gtest.h>

#include "game_registration.h"
#include "levels/levels_registration.h"
#include "platform/core/asset_node.h"
#include "platform/core/game_object.h"
#include "platform/core/load_context.h"
#include "platform/core/transform.h"
#include "platform/publisher/pop_up_base.h"
#include "platform/publisher/publisher_registration.h"
#include "platform/render/render_registration.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_registration.h"
#include "platform/window/back_action.h"
#include "support/asset_root.h"
#include "support/invariants.h"
#include "ui/screens/game_screen_manager.h"
#include "ui/screens/screen_manager.h"
#include "ui/screens_registration.h"
#include "ui/widgets/widgets_registration.h"

namespace {

using ZBUserInterface::Screen;
using ZBUserInterface::ScreenManager;

class ScreenManagerTest : public testing_support::AssetRootFixture {
protected:
    ScreenManagerTest() : AssetRootFixture("screens") {}
    void SetUp() override {
        AssetRootFixture::SetUp();
        RegisterScreenComponents();
        engine::GameObject* canvasObject = Make("Canvas");
        canvas = canvasObject->AddComponent<engine::Canvas>();
        canvasObject->AddComponent<engine::CanvasScaler>()->SetReferenceResolution({1080, 1920});
        screens = ScreenManager::Instance();
        // Must be done before the first push, because pushed screens become children of this
        // canvas.
        screens->SetRootCanvas(canvas);
    }
    static std::string P(const char* name) { return std::string("Prefabs/Screens/") + name; }

    engine::Canvas* canvas = nullptr;
    ScreenManager* screens = nullptr;
};

TEST_F(ScreenManagerTest, PushShowsTheTopAndHidesThePrevious) {
    Screen* first = screens->PushScreen(P("First"));
    ASSERT_TRUE(first);
    EXPECT_EQ(&first->transform().parent()->gameObject(), &canvas->gameObject());
    Screen* second = screens->PushScreen(P("Second"));
    EXPECT_EQ(screens->GetCurrentScreen(), second);
    EXPECT_EQ(screens->GetScreenStackCount(), 2);
    EXPECT_FALSE(first->gameObject().activeSelf());
    EXPECT_TRUE(second->gameObject().activeSelf());
    EXPECT_EQ(screens->GetCanvasRefResolution(), (engine::Vector2{1080, 1920}));
}

TEST_F(ScreenManagerTest, PushBehindDrawsUnderThePreviousAndCanKeepItVisible) {
    Screen* first = screens->PushScreen(P("First"));
    // The second argument places the new screen behind the previous one, and the third, false,
    // leaves the previous one active. Stack order and drawing order are separate: the new screen
    // is current although its sibling index is lower.
    Screen* behind = screens->PushScreen(P("Second"), true, false);
    EXPECT_EQ(screens->GetCurrentScreen(), behind);                                          // on top of the stack...
    EXPECT_LT(behind->transform().GetSiblingIndex(), first->transform().GetSiblingIndex());  // ...drawn behind
    EXPECT_TRUE(first->gameObject().activeSelf());
    EXPECT_TRUE(behind->gameObject().activeSelf());
}

TEST_F(ScreenManagerTest, ReplaceDestroysThePreviousAtTheEndOfItsSwap) {
    Screen* first = screens->PushScreen(P("First"));
    // The handle can be asked after the step whether the screen still exists, which the plain
    // pointer cannot answer.
    engine::Handle<Screen> hFirst(first);
    Screen* second = screens->ReplaceScreen(P("Second"));
    ASSERT_TRUE(second);
    EXPECT_EQ(screens->GetScreenStackCount(), 1);
    EXPECT_FALSE(first->gameObject().activeSelf());
    // Destruction itself is deferred to the frame's end.
    EXPECT_TRUE(hFirst);
    Step();
    EXPECT_FALSE(hFirst);
    // Compares the template path and not just the count, so keeping the wrong screen would be
    // noticed.
    EXPECT_EQ(screens->GetCurrentScreen()->templatePath(), P("Second"));
}

TEST_F(ScreenManagerTest, ReplaceAtStackLevelKeepsTheBottomScreens) {
    Screen* bottom = screens->PushScreen(P("First"));
    Screen* middle = screens->PushScreen(P("Second"));
    Screen* top = screens->PushScreen(P("Third"));
    engine::Handle<Screen> hMiddle(middle), hTop(top);
    // Level 1 is the index the new screen takes, and so the number of screens kept below it:
    // First, Second, Third becomes First and a new Second. The old Second is replaced too,
    // although it has the same path.
    Screen* fresh = screens->ReplaceScreenAtStackLevel(P("Second"), 1);
    ASSERT_TRUE(fresh);
    EXPECT_EQ(screens->GetScreenStack(), (std::vector<Screen*>{bottom, fresh}));
    EXPECT_FALSE(top->gameObject().activeSelf());  // deactivated first...
    Step();
    EXPECT_FALSE(hMiddle);  // ...then both destroyed at the end of that swap
    EXPECT_FALSE(hTop);
    Screen* only = screens->ReplaceAllScreens(P("First"));
    EXPECT_EQ(only, screens->GetCurrentScreen());
    EXPECT_EQ(screens->GetScreenStackCount(), 1);
}

TEST_F(ScreenManagerTest, PoppingTheLastScreenLeavesAnEmptyStack) {
    Screen* first = screens->PushScreen(P("First"));
    Screen* second = screens->PushScreen(P("Second"));
    engine::Handle<Screen> hSecond(second), hFirst(first);
    // PopScreen returns the screen that becomes current, not the one removed. From First and
    // Second it returns First, then null once the stack is empty.
    EXPECT_EQ(screens->PopScreen(), first);
    // First was deactivated when Second was pushed over it, so popping has to switch it on again.
    EXPECT_TRUE(first->gameObject().activeSelf());
    EXPECT_EQ(screens->PopScreen(), nullptr);
    EXPECT_EQ(screens->GetScreenStackCount(), 0);
    EXPECT_EQ(screens->GetCurrentScreen(), nullptr);
    Step();
    EXPECT_FALSE(hSecond);
    EXPECT_FALSE(hFirst);
}

TEST_F(ScreenManagerTest, ScreenTemplatesWorkWhereverPathsDo) {
    using ZBUserInterface::ScreenTemplate;
    const ScreenTemplate first{P("First")}, second{P("Second")}, third{P("Third")};
    Screen* bottom = screens->PushScreen(first);
    ASSERT_TRUE(bottom);
    // The flags are given here to show that the template overload forwards them; with the
    // defaults, bottom would be hidden.
    Screen* top = screens->PushScreen(second, false, false);
    EXPECT_TRUE(bottom->gameObject().activeSelf()) << "disablePreviousScreen false is passed on";
    Screen* replaced = screens->ReplaceScreen(third);
    ASSERT_TRUE(replaced);
    EXPECT_EQ(replaced->templatePath(), P("Third"));
    // No step has run since the replacement, so the old screen still exists and its address cannot
    // have been reused.
    EXPECT_NE(replaced, top);
    Screen* level = screens->ReplaceScreenAtStackLevel(second, 1);
    ASSERT_TRUE(level);
    // The stack has gone from First, Second to First, Third and now to First, Second.
    EXPECT_EQ(screens->GetScreenStack(), (std::vector<Screen*>{bottom, level}));
    Screen* only = screens->ReplaceAllScreens(first);
    EXPECT_EQ(screens->GetScreenStack(), std::vector<Screen*>{only});
}

TEST_F(ScreenManagerTest, AScreenTemplateFieldNamingNoTemplateFailsItsLoad) {
    struct Case {
        const char* json;
        bool ok;
        const char* path;
    } cases[] = {
        {"\"Prefabs/Screens/First\"", true, "Prefabs/Screens/First"},
        {"\"\"", true, ""},
        {"\"Prefabs/Screens/Absent\"", false, ""},
        {"7", false, ""},
    };
    for (const auto& c : cases) {
        std::string error;
        engine::AssetNode node = engine::AssetNode::Parse(c.json, &error);
        // The four inputs are well-formed JSON, so a refusal below comes from reading the field
        // and not from parsing.
        ASSERT_TRUE(error.empty()) << error;
        engine::LoadContext ctx("Scenes/Menu.json");
        // The error must contain this name, so that someone editing a scene can find the field at
        // fault.
        ctx.field = "m_settingsScreen";
        ZBUserInterface::ScreenTemplate out;
        EXPECT_EQ(engine::FieldCodec<ZBUserInterface::ScreenTemplate>::Read(node, out, ctx), c.ok) << c.json;
        if (c.ok) {
            EXPECT_EQ(out.path, c.path);
        } else {
            EXPECT_NE(ctx.error().find("m_settingsScreen"), std::string::npos) << ctx.error();
        }
    }
}

TEST_F(ScreenManagerTest, FailuresLeaveTheStackAsItWas) {
    // The failures below log errors on purpose, and without this call the check after the test
    // would report them. It covers this test alone, as the flag is cleared when taken.
    testing_support::ExpectLoggedErrors();
    engine::Log::SetEcho(false);
    EXPECT_EQ(screens->ReplaceScreen(P("First")), nullptr);  // empty stack
    EXPECT_EQ(screens->PopScreen(), nullptr);
    EXPECT_EQ(screens->GetScreenStackCount(), 0);
    Screen* first = screens->PushScreen(P("First"));
    // Counted after First is in place, so a later difference can come only from the two failed
    // loads.
    int children = canvas->transform().childCount();
    EXPECT_EQ(screens->PushScreen(P("Absent")), nullptr);
    EXPECT_EQ(screens->ReplaceScreen(P("NotAScreen")), nullptr);
    // Echo is a setting of the log, not of this world, so it is switched back on for later tests.
    engine::Log::SetEcho(true);
    EXPECT_EQ(screens->GetCurrentScreen(), first);
    EXPECT_TRUE(first->gameObject().activeSelf());
    EXPECT_EQ(canvas->transform().childCount(), children);  // nothing half-made is left
    // Four calls fail: replace and pop on the empty stack, the absent template, and the template
    // that is not a screen. An assertion rather than an expectation, because back() below needs a
    // non-empty list.
    ASSERT_GE(engine::Log::Errors().size(), 4u);
    EXPECT_NE(engine::Log::Errors().back().find("NotAScreen"), std::string::npos);
}

TEST_F(ScreenManagerTest, BackAndBackdropPopTheTopScreen) {
    screens->PushScreen(P("First"));
    Screen* second = screens->PushScreen(P("Second"));
    second->OnBackPressed();
    EXPECT_EQ(screens->GetScreenStackCount(), 1);
    // Pops even the last screen, unlike the back action in the next test, which leaves that one in
    // place.
    screens->GetCurrentScreen()->OnBlackClicked();
    EXPECT_EQ(screens->GetScreenStackCount(), 0);
}

TEST_F(ScreenManagerTest, TheBackActionPopsTheTopScreenAndLeavesTheLastOneToTheApp) {
    screens->PushScreen(P("First"));
    screens->PushScreen(P("Second"));
    EXPECT_TRUE(engine::BackAction::Raise());
    EXPECT_EQ(screens->GetScreenStackCount(), 1);
    // False means that nobody handled the back action, and the stack must be unchanged by the
    // attempt.
    EXPECT_FALSE(engine::BackAction::Raise()) << "nothing to go back to: the app decides (quits)";
    EXPECT_EQ(screens->GetScreenStackCount(), 1);
}

TEST_F(ScreenManagerTest, AShowingPopUpTakesTheBackBeforeTheScreens) {
    screens->PushScreen(P("First"));
    screens->PushScreen(P("Second"));
    engine::GameObject* object = Make("PopUp");
    auto* popUp = object->AddComponent<engine::PopUpBase>();
    popUp->Show();
    // One back action has one taker: the first closes the pop-up and leaves both screens, and the
    // second reaches the stack and takes it from 2 to 1.
    EXPECT_TRUE(engine::BackAction::Raise());
    EXPECT_FALSE(popUp->IsShowing());
    EXPECT_EQ(screens->GetScreenStackCount(), 2) << "the pop-up closed; the screens stayed";
    EXPECT_TRUE(engine::BackAction::Raise());
    EXPECT_EQ(screens->GetScreenStackCount(), 1);
}

TEST(GameScreenManagerTest, EveryIdHasItsTemplatePath) {
    using ID = GameScreenManager::ScreenID;
    EXPECT_STREQ(GameScreenManager::GetScreenDir(ID::NONE), "NONE");
    EXPECT_STREQ(GameScreenManager::GetScreenDir(ID::START_SCREEN), "Prefabs/Screens/StartScreen");
    EXPECT_STREQ(GameScreenManager::GetScreenDir(ID::STAGE_COMPLETE), "Prefabs/Screens/StageCompleteScreen");
    EXPECT_STREQ(GameScreenManager::GetScreenDir(ID::LEVEL_SELECT), "Prefabs/Screens/LevelSelectScreen");
    EXPECT_STREQ(GameScreenManager::GetScreenDir(ID::CUSTOMISATION), "Prefabs/Screens/ObjectCustomisationScreen");
    // A value outside the enumeration gets the same text as NONE, not a null pointer.
    EXPECT_STREQ(GameScreenManager::GetScreenDir(static_cast<ID>(42)), "NONE");
    EXPECT_STREQ(GameScreenManager::Name(ID::GAME_OVER), "GAME_OVER");
}

}  // namespace

namespace {

// Every screen id's shipped template builds and carries its screen.
class ShippedScreensTest : public testing_support::WorldFixture {};

TEST_F(ShippedScreensTest, EveryScreenTemplateBuilds) {
    RegisterAllComponents();  // as the runner does: screens carry widgets of every subsystem
    engine::GameObject* canvasObject = Make("Canvas");
    auto* canvas = canvasObject->AddComponent<engine::Canvas>();
    canvasObject->AddComponent<engine::CanvasScaler>();
    auto* screens = ZBUserInterface::ScreenManager::Instance();
    screens->SetRootCanvas(canvas);
    using ID = GameScreenManager::ScreenID;
    // NONE is left out because it has no template. Nothing is popped between passes, so the
    // screens pile up to seven, and the current id is checked right after its own push.
    for (ID id : {ID::START_SCREEN, ID::GAME_SCREEN, ID::LEVEL_COMPLETE, ID::STAGE_COMPLETE, ID::GAME_OVER,
                  ID::LEVEL_SELECT, ID::CUSTOMISATION}) {
        EXPECT_NE(GameScreenManager::PushScreen(id), nullptr) << GameScreenManager::Name(id);
        EXPECT_EQ(GameScreenManager::CurrentScreenID(), id);
    }
    // The message is evaluated only when the expectation fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(engine::Log::Errors().empty()) << engine::Log::Errors().front();
}

}  // namespace
