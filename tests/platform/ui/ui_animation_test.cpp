// What the publisher layer's UI animator writes shows up in layout, hit tests and
// drawing, headless included; the advert placeholder covers the screen.
#include <gtest/gtest.h>

#include "platform/input/input_system.h"
#include "platform/publisher/orvane.h"
#include "platform/publisher/ui_animator.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/selectable.h"
#include "ui_fixture.h"

using engine::Vector2;
using engine::Vector3;

namespace {

// Gives each test a centred 400 x 200 unit panel with a one-second "Pop" state. The canvas runs at
// half scale on a 540 x 960 screen, so the panel at rest covers 200 x 100 pixels around (270,
// 480).
class UiAnimationTest : public ui_testing::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        canvas = MakeCanvas();
        panel = MakeImage(canvas, "Panel", {0, 0}, {400, 200});
        panel->gameObject().AddComponent<engine::CanvasGroup>();
        animator = panel->gameObject().AddComponent<engine::UIAnimator>();
        engine::UIAnimationState pop;
        pop.name = "Pop";
        // Each track has one key at 0 s and one at 1 s, so after a second the panel should be
        // doubled, 100 units to the right, half transparent and blue.
        pop.scale = {{0.0f, {1, 1, 1}}, {1.0f, {2, 2, 1}}};
        pop.position = {{0.0f, {0, 0, 0}}, {1.0f, {100, 0, 0}}};
        pop.alpha = {{0.0f, 1.0f}, {1.0f, 0.5f}};
        pop.colour = {{0.0f, engine::Color::white()}, {1.0f, engine::Color(0, 0, 1, 1)}};
        animator->AddState(pop);
        Step();
    }
    engine::GameObject* canvas = nullptr;
    engine::Image* panel = nullptr;
    engine::UIAnimator* animator = nullptr;
};

// Follows the end values of the state through layout, drawing and hit testing. The hit point at x
// = 510 is chosen to need the scale: the grown panel spans 120 to 520, but moved without growing
// it would end at 420.
TEST_F(UiAnimationTest, AnimatedScalePositionAlphaAndColourReachLayoutAndDrawing) {
    animator->PlayAnimation("Pop");
    Step(61);  // past the one-second state
    const engine::UiNode* n = NodeOf(&panel->gameObject());
    // Stops the test if the panel has no layout node, since the lines below read through the
    // pointer.
    ASSERT_NE(n, nullptr);
    // 400 x 200 units doubled = 400 x 200 px at half scale, centred 100 units (50 px) right.
    EXPECT_NEAR(n->screenRect.width, 400.0f, 1e-3f);
    EXPECT_NEAR(n->screenRect.height, 200.0f, 1e-3f);
    EXPECT_NEAR(n->screenRect.x + n->screenRect.width / 2, 270.0f + 50.0f, 1e-3f);
    EXPECT_NEAR(n->alpha, 0.5f, 1e-4f);

    const engine::UiDrawList& list = ui().BuildDrawList(*world);
    ASSERT_EQ(list.commands().size(), 1u);
    // The drawn colour joins two tracks: blue with alpha 1 from the colour track, times 0.5 from
    // the alpha track.
    EXPECT_EQ(list.commands()[0].color, engine::Color(0, 0, 1, 0.5f));

    // The grown panel is hit where it has grown to.
    EXPECT_EQ(ui().HitTest(*world, Up(270 + 50 + 190, 480)), &panel->gameObject());
}

TEST_F(UiAnimationTest, TheAdvertPlaceholderCoversTheScreenAndSwallowsPresses) {
    // The button sits on the panel, so the screen centre pressed below is over it, and a click
    // would count if the placeholder let it through.
    auto* button = panel->gameObject().AddComponent<engine::Button>();
    int clicks = 0;
    button->onClick().AddListener([&] { ++clicks; });
    engine::OrvaneAds& ads = engine::Orvane::Ads();
    // The ads object is reached without a world and so is shared between tests; what this test
    // relies on is set here and not taken as left by others.
    ads.SetFailRequests(false);
    ads.SetPlaceholderSeconds(1.0f);
    bool watched = false;
    // The callback holds a reference to a local, so the advert has to be finished before the test
    // returns, as it is below.
    ads.ShowRewardAd("test_location", [&] { watched = true; });
    ASSERT_TRUE(ads.Placeholder().showing);

    const engine::UiDrawList& list = ui().BuildDrawList(*world);
    // Guards the index used below: the panel's command comes first, then the placeholder's own.
    ASSERT_GE(list.commands().size(), 3u);
    bool labelled = false;
    for (const auto& c : list.commands()) {
        if (c.kind == engine::UiDrawKind::Text && list.TextOf(c) == ads.Placeholder().label) labelled = true;
    }
    EXPECT_TRUE(labelled);
    const auto& shade = list.commands()[1];  // after the panel: the full-screen shade
    EXPECT_EQ(shade.rect, (engine::UiRect{0, 0, 540, 960}));

    auto& input = engine::InputSystem::Of(*world);
    using Kind = engine::InputEvent::Kind;
    input.Push(engine::InputEvent::Mouse(Kind::MouseDown, 0, {270, 480}));
    Step();
    // The press is claimed although no button takes it, so game code that asks can tell it was not
    // meant for the world.
    EXPECT_TRUE(input.PointerClaimed());
    // The release completes the press, so the click tried after the advert starts from a fresh
    // state.
    input.Push(engine::InputEvent::Mouse(Kind::MouseUp, 0, {270, 480}));
    Step();
    EXPECT_EQ(clicks, 0);

    ads.FinishPlaceholder();
    Step();
    EXPECT_FALSE(ads.Placeholder().showing);
    EXPECT_TRUE(watched);
    // Repeats the very same press and release. It counts now, so the earlier zero was the
    // placeholder's doing and not a button that never works.
    input.Push(engine::InputEvent::Mouse(Kind::MouseDown, 0, {270, 480}));
    Step();
    input.Push(engine::InputEvent::Mouse(Kind::MouseUp, 0, {270, 480}));
    Step();
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiAnimationTest, CanvasPointsMapToAndFromTheScreen) {
    auto* c = canvas->GetComponent<engine::Canvas>();
    // Canvas points start at the screen centre with two units to a pixel: (540, 960) gives ((540 -
    // 270) * 2, (960 - 480) * 2) = (540, 960).
    EXPECT_EQ(c->ScreenToCanvasPoint({270, 480}), Vector2(0, 0));
    EXPECT_EQ(c->ScreenToCanvasPoint({540, 960}), Vector2(540, 960));
    EXPECT_EQ(c->CanvasToScreenPoint({-540, -960}), Vector2(0, 0));
    // An element anchored at the centre with that local position sits over the point.
    engine::GameObject* marker = MakeRect(canvas, "Marker", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {20, 20});
    marker->AddComponent<engine::Image>();
    // Comes to ((100 - 270) * 2, (200 - 480) * 2) = (-340, -560), which serves as the marker's
    // local position because its anchor is the canvas centre.
    Vector2 p = c->ScreenToCanvasPoint({100, 200});
    marker->transform().SetLocalPosition({p.x, p.y, 0});
    const engine::UiNode* n = NodeOf(marker);
    ASSERT_NE(n, nullptr);
    EXPECT_NEAR(n->screenRect.x + n->screenRect.width / 2, 100.0f, 1e-3f);
    // Points passed to the canvas count y from the bottom, while screenRect counts it from the
    // top, so 200 is expected at 760.
    EXPECT_NEAR(n->screenRect.y + n->screenRect.height / 2, 960.0f - 200.0f, 1e-3f);
}

}  // namespace
