/*
 * Drives the full-screen fade pop-up through its animator states and checks the order of its
 * callbacks, its opacity and its removal. The fixture shows the pop-up, steps the world until a
 * state has played, and records callbacks by label, so one list comparison covers both order and
 * count.
 */
#include "ui/popups/pop_up_full_screen_fade.h"

#include <gtest/gtest.h>

#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/ui/canvas_group.h"
#include "ui/widgets/widget_test_support.h"

namespace {

class PopUpFullScreenFadeTest : public widget_testing::WidgetTest {
protected:
    PopUpFullScreenFade* Show() {
        fade = engine::PopUpBase::ShowPopup<PopUpFullScreenFade>(PopUpFullScreenFade::POPUP_PATH,
                                                                 [this] { rec.Add("closed"); });
        // The handle turns false once the pop-up's object is destroyed. The plain fade pointer
        // does not, so the tests ask object whether the pop-up is gone.
        if (fade) object = &fade->gameObject();
        return fade;
    }
    engine::UIAnimator& Animator() { return *fade->m_animator; }
    float Alpha() { return fade->GetComponent<engine::CanvasGroup>()->alpha(); }
    PopUpFullScreenFade::Callback Mark(const char* label) {
        return [this, label] { rec.Add(label); };
    }
    // Steps until the animator has played its current state, or moved on from it.
    void Play() {
        const std::string state = object ? Animator().CurrentStateName() : "";
        // The handle is tested before the animator on each pass, because a step may close and
        // destroy the pop-up. The limit of 120 steps ends the loop if a state does not finish.
        for (int i = 0; i < 120 && object && Animator().IsPlaying() && Animator().CurrentStateName() == state; ++i) {
            Step();
        }
    }

    PopUpFullScreenFade* fade = nullptr;
    engine::Handle<engine::GameObject> object;
    testing_support::Recorder rec;
};

TEST_F(PopUpFullScreenFadeTest, DoFadeCoversCallsBackUncoversAndCloses) {
    ASSERT_NE(Show(), nullptr) << Errors();
    Step();
    EXPECT_EQ(Alpha(), 0.0f);
    fade->DoFade(Mark("covered"), Mark("finished"));
    EXPECT_TRUE(fade->doingFade());
    EXPECT_EQ(Animator().CurrentStateName(), PopUpFullScreenFade::ANIM_FADEIN);
    Play();
    EXPECT_EQ(rec.events, std::vector<std::string>{"covered"});
    EXPECT_FLOAT_EQ(Alpha(), 1.0f);
    EXPECT_EQ(Animator().CurrentStateName(), PopUpFullScreenFade::ANIM_FADEOUT);
    Play();
    EXPECT_EQ(rec.events, (std::vector<std::string>{"covered", "finished", "closed"}));
    Step();
    EXPECT_FALSE(object);
}

TEST_F(PopUpFullScreenFadeTest, DoFadeWhileFadingIsIgnored) {
    ASSERT_NE(Show(), nullptr) << Errors();
    fade->DoFade(Mark("covered"), Mark("finished"));
    Step(5);
    fade->DoFade(Mark("covered again"), Mark("finished again"));
    // The first Play covers the screen and the second uncovers it. A second fade that had been
    // accepted would show its "again" labels in the list.
    Play();
    Play();
    Step();
    EXPECT_EQ(rec.events, (std::vector<std::string>{"covered", "finished", "closed"}));
}

TEST_F(PopUpFullScreenFadeTest, DoUpFadeStaysCovered) {
    ASSERT_NE(Show(), nullptr) << Errors();
    fade->DoUpFade(Mark("covered"));
    Play();
    // Extra steps give an unwanted uncover or close time to show itself.
    Step(10);
    EXPECT_EQ(rec.events, std::vector<std::string>{"covered"});
    EXPECT_FLOAT_EQ(Alpha(), 1.0f);
    EXPECT_TRUE(object);
}

TEST_F(PopUpFullScreenFadeTest, DoDownFadeClosesOrRemovesWithoutClosing) {
    struct Case {
        bool close;
        std::vector<std::string> events;
    };
    const Case cases[] = {{true, {"uncovered", "closed"}}, {false, {"uncovered"}}};
    for (const Case& c : cases) {
        // The recorder outlives a case, so the first case's labels would otherwise lead the
        // second's list.
        rec.Clear();
        ASSERT_NE(Show(), nullptr) << Errors();
        fade->DoUpFade({});
        Play();
        fade->DoDownFade(Mark("uncovered"), c.close);
        Play();
        Step(2);
        EXPECT_EQ(rec.events, c.events) << c.close;
        EXPECT_FALSE(object) << c.close;
    }
}

}  // namespace
