/*
 * Checks UI geometry in three stages: a rectangle inside a parent of given size, the scale factor
 * of a canvas for a given screen, and the final pixel rectangles of whole trees. The first two
 * pass their sizes straight to Place and ScaleFactorFor, so the numbers do not depend on the
 * current screen. The tree tests use the fixture's 540 x 960 screen and 1080 x 1920 reference,
 * which makes one canvas unit half a pixel. Placement counts y up from the parent's bottom edge,
 * while the laid-out screen rectangles count y down from the top.
 */
#include <cmath>
// Placement of UI rectangles under anchors, pivots, scaling and canvas scalers.
#include <gtest/gtest.h>

#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "ui_fixture.h"

using engine::Vector2;

namespace {

// One row of the placement table. Inputs are RectTransform settings; expectedMin is the lower-left
// corner measured from the parent's lower-left corner.
struct PlaceCase {
    const char* name;
    Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    Vector2 expectedMin, expectedSize;
};

class PlaceTest : public ui_testing::UiFixture, public ::testing::WithParamInterface<PlaceCase> {};

// The expected values follow two steps. Size is the anchor span times the parent size plus
// sizeDelta; the corner is the pivot's point within the anchor span, plus anchoredPosition, minus
// pivot times size. For "centred moved", x is 200 + 10 - 50 = 160 and y is 150 - 20 - 25 = 105.
TEST_P(PlaceTest, PlacesInsideA400By300Parent) {
    const PlaceCase& c = GetParam();
    auto* rt = Make()->AddComponent<engine::RectTransform>();
    rt->SetAnchors(c.anchorMin, c.anchorMax);
    rt->SetPivot(c.pivot);
    rt->SetAnchoredPosition(c.anchoredPosition);
    rt->SetSizeDelta(c.sizeDelta);
    engine::UiPlacement p = rt->Place({400.0f, 300.0f});
    EXPECT_NEAR(p.min.x, c.expectedMin.x, 1e-4f) << c.name;
    EXPECT_NEAR(p.min.y, c.expectedMin.y, 1e-4f) << c.name;
    EXPECT_NEAR(p.size.x, c.expectedSize.x, 1e-4f) << c.name;
    EXPECT_NEAR(p.size.y, c.expectedSize.y, 1e-4f) << c.name;
}

// With spread anchors sizeDelta is added to the span: -40 on a 400 span leaves 360, and the
// centred pivot puts the corner at 200 - 180 = 20. A negative size is not clamped, so -10 wide
// moves the corner right, to 200 + 5 = 205.
INSTANTIATE_TEST_SUITE_P(
    Anchors, PlaceTest,
    ::testing::Values(
        PlaceCase{"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {150, 125}, {100, 50}},
        PlaceCase{
            "centred moved", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, -20}, {100, 50}, {160, 105}, {100, 50}},
        PlaceCase{"bottom-left corner", {0, 0}, {0, 0}, {0, 0}, {5, 5}, {40, 30}, {5, 5}, {40, 30}},
        PlaceCase{
            "top-right pinned by its own corner", {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {40, 30}, {350, 260}, {40, 30}},
        PlaceCase{"stretch all", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {0, 0}, {400, 300}},
        PlaceCase{"stretch with 20 margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -40}, {20, 20}, {360, 260}},
        PlaceCase{
            "stretch width, fixed height at top", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 80}, {0, 220}, {400, 80}},
        PlaceCase{"half the parent, pivot left", {0, 0}, {0.5f, 1}, {0, 0.5f}, {0, 0}, {0, 0}, {0, 0}, {200, 300}},
        PlaceCase{"negative size stays as written",
                  {0.5f, 0.5f},
                  {0.5f, 0.5f},
                  {0.5f, 0.5f},
                  {0, 0},
                  {-10, 10},
                  {205, 145},
                  {-10, 10}}),
    [](const ::testing::TestParamInfo<PlaceCase>& param_info) {
        // GoogleTest accepts only letters, digits and underscores in parameter names, so "stretch
        // all" becomes "stretch_all". Case names must still differ after this replacement.
        std::string s = param_info.param.name;
        for (char& ch : s) {
            // The cast matters because isalnum is undefined for negative char values.
            if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
        }
        return s;
    });

// One row of the scaler table; match runs from 0 (width ratio) to 1 (height ratio).
struct ScalerCase {
    Vector2 screen, reference;
    float match;
    float expected;
};

// The blend is a geometric one. Ratios 2 and 0.5 at match 0.5 give sqrt(2 * 0.5) = 1, where a
// plain average would give 1.25; ratios 1 and 0.5 give sqrt(0.5) = 0.7071.
TEST(CanvasScalerTest, ScalesWithTheScreenByWidthHeightOrABlend) {
    const ScalerCase cases[] = {
        {{540, 960}, {1080, 1920}, 0.0f, 0.5f},
        {{540, 960}, {1080, 1920}, 1.0f, 0.5f},
        {{1080, 1080}, {1080, 1920}, 0.0f, 1.0f},     // width decides
        {{1080, 1080}, {1080, 1920}, 1.0f, 0.5625f},  // height decides
        {{2160, 960}, {1080, 1920}, 0.5f, 1.0f},      // twice as wide, half as tall: no scaling
        {{1080, 960}, {1080, 1920}, 0.5f, 0.70710678f},
        {{100, 100}, {0, 1920}, 0.5f, 1.0f},  // a broken reference does not divide by zero
    };
    engine::World world;
    engine::CanvasScaler* scaler = world.CreateGameObject()->AddComponent<engine::CanvasScaler>();
    for (const ScalerCase& c : cases) {
        scaler->SetReferenceResolution(c.reference);
        scaler->SetMatchWidthOrHeight(c.match);
        EXPECT_NEAR(scaler->ScaleFactorFor(c.screen), c.expected, 1e-5f)
            << c.screen.x << "x" << c.screen.y << " match " << c.match;
    }
    // In constant mode the screen size has no influence, so a tiny 10 x 10 screen still yields the
    // set factor. A factor of zero must come out positive.
    scaler->SetUiScaleMode(engine::CanvasScaleMode::ConstantPixelSize);
    scaler->SetConstantScaleFactor(2.0f);
    EXPECT_FLOAT_EQ(scaler->ScaleFactorFor({10, 10}), 2.0f);
    scaler->SetConstantScaleFactor(0.0f);
    EXPECT_GT(scaler->ScaleFactorFor({10, 10}), 0.0f);
}

// A portrait layout made for 1080 x 1920 stays whole on any window from 9:21 to
// 21:9 when the scaler expands: the reference area fits, touching two sides.
TEST(CanvasScalerTest, ExpandKeepsTheWholeReferenceAreaOnAnyAspect) {
    engine::World world;
    engine::CanvasScaler* scaler = world.CreateGameObject()->AddComponent<engine::CanvasScaler>();
    scaler->SetReferenceResolution({1080, 1920});
    scaler->SetScreenMatchMode(engine::ScreenMatchMode::Expand);
    const Vector2 screens[] = {{412, 960}, {540, 960}, {960, 960}, {960, 400}, {2100, 900}, {1920, 1080}};
    // Expand takes the smaller ratio. For 960 x 400 that is 400 / 1920 = 0.2083, so the reference
    // area becomes 225 x 400 px.
    for (const Vector2 screen : screens) {
        const float s = scaler->ScaleFactorFor(screen);
        EXPECT_LE(1080 * s, screen.x + 1e-3f) << screen.x << "x" << screen.y;
        EXPECT_LE(1920 * s, screen.y + 1e-3f) << screen.x << "x" << screen.y;
        // Without this check a scale that is far too small would also pass the two limits above.
        EXPECT_TRUE(std::fabs(1080 * s - screen.x) < 1e-3f || std::fabs(1920 * s - screen.y) < 1e-3f);
    }
    // The blend it replaces cuts a tall panel off in a wide, low window.
    scaler->SetScreenMatchMode(engine::ScreenMatchMode::MatchWidthOrHeight);
    // Weighting width at all lifts the scale above 400 / 1920, because the width ratio here is
    // 0.889.
    EXPECT_GT(1920 * scaler->ScaleFactorFor({960, 400}), 400.0f);
    scaler->SetScreenMatchMode(engine::ScreenMatchMode::Shrink);
    // Shrink takes the larger ratio, so the reference fills the width and overflows the height.
    EXPECT_NEAR(scaler->ScaleFactorFor({960, 400}), 960.0f / 1080.0f, 1e-5f);
}

using UiLayoutTest = ui_testing::UiFixture;

TEST_F(UiLayoutTest, CanvasUnitsBecomeScreenPixelsWithYDown) {
    engine::GameObject* canvas = MakeCanvas();
    EXPECT_NEAR(canvas->GetComponent<engine::Canvas>()->scaleFactor(), 0.5f, 1e-6f);
    // Top-right corner, 20 units in from both edges, 200 x 100 units.
    engine::GameObject* badge = MakeRect(canvas, "Badge", {1, 1}, {1, 1}, {-20, -20}, {200, 100});
    badge->AddComponent<engine::Image>();
    // NodeOf runs the layout and returns null for an object without a node, hence the assert
    // before reading it.
    const engine::UiNode* n = NodeOf(badge);
    ASSERT_NE(n, nullptr);
    EXPECT_NEAR(n->screenRect.x, 540 - 10 - 100, 1e-3f);
    EXPECT_NEAR(n->screenRect.y, 10, 1e-3f);
    EXPECT_NEAR(n->screenRect.width, 100, 1e-3f);
    EXPECT_NEAR(n->screenRect.height, 50, 1e-3f);
}

TEST_F(UiLayoutTest, ChildrenFollowTheirParentsRectangleAndScaleAboutThePivot) {
    engine::GameObject* canvas = MakeCanvas();
    engine::GameObject* panel = MakeRect(canvas, "Panel", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 400});
    engine::GameObject* corner = MakeRect(panel, "Corner", {0, 0}, {0, 0}, {0, 0}, {100, 100});
    corner->AddComponent<engine::Image>();
    // Panel: 200 px square centred at (270, 480); the corner child at its bottom-left.
    const engine::UiNode* n = NodeOf(corner);
    ASSERT_NE(n, nullptr);
    EXPECT_NEAR(n->screenRect.x, 170, 1e-3f);
    EXPECT_NEAR(n->screenRect.y, 530, 1e-3f);
    EXPECT_NEAR(n->screenRect.width, 50, 1e-3f);

    // Doubling the panel doubles the child about the panel's centre.
    panel->transform().SetLocalScale({2, 2, 1});
    // Looked up again after the change, since the earlier node describes the old layout.
    n = NodeOf(corner);
    ASSERT_NE(n, nullptr);
    // The panel is now 400 px square, from x = 270 - 200 = 70 down to y = 680, and the child is
    // 100 px.
    EXPECT_NEAR(n->screenRect.x, 70, 1e-3f);
    EXPECT_NEAR(n->screenRect.y, 480 + 200 - 100, 1e-3f);
    EXPECT_NEAR(n->screenRect.width, 100, 1e-3f);
    // Canvas scale 0.5 times the panel's local scale 2.
    EXPECT_NEAR(n->pixelScale.x, 1.0f, 1e-6f);

    // The local position moves an element from where its anchors put it.
    panel->transform().SetLocalScale({1, 1, 1});
    panel->transform().SetLocalPosition({100, 40, 0});
    n = NodeOf(corner);
    // The offset is in canvas units with y up: 100 right is 50 px, and 40 up takes 20 px off y,
    // 530 to 510.
    EXPECT_NEAR(n->screenRect.x, 220, 1e-3f);
    EXPECT_NEAR(n->screenRect.y, 510, 1e-3f);
}

TEST_F(UiLayoutTest, ObjectsWithoutRectTransformFillTheirParentAndSizesAreKnownBeforeDrawing) {
    engine::GameObject* canvas = MakeCanvas();
    engine::GameObject* screen = Make("Screen");
    screen->transform().SetParent(&canvas->transform(), false);
    engine::GameObject* bar = MakeRect(screen, "Bar", {0, 1}, {0.5f, 1}, {0, 0}, {0, 100});
    // MakeRect gives both anchors the same value, so the stretch across the width is set
    // afterwards. With sizeDelta.x at 0 the bar is as wide as its parent.
    bar->GetComponent<engine::RectTransform>()->SetAnchors({0, 1}, {1, 1});
    // No layout has been requested yet; the size must come from the hierarchy itself, 540 / 0.5 =
    // 1080 units.
    EXPECT_NEAR(engine::UiElementSize(*screen).x, 1080, 1e-3f);
    EXPECT_NEAR(engine::UiElementSize(*screen).y, 1920, 1e-3f);
    EXPECT_NEAR(bar->GetComponent<engine::RectTransform>()->size().x, 1080, 1e-3f);
    EXPECT_NEAR(bar->GetComponent<engine::RectTransform>()->size().y, 100, 1e-3f);
    // An object outside any canvas has no parent area to fill.
    EXPECT_EQ(engine::UiElementSize(*Make("Loose")), Vector2::zero());

    // A resize of the screen changes the canvas, not the reference layout.
    engine::Screen::SetSize(1080, 1920);
    // The scale factor is now 1, so 1080 px is still 1080 units.
    EXPECT_NEAR(canvas->GetComponent<engine::Canvas>()->size().x, 1080, 1e-3f);
}

TEST_F(UiLayoutTest, InactiveAndDisabledElementsAreLeftOut) {
    engine::GameObject* canvas = MakeCanvas();
    engine::Image* shown = MakeImage(canvas, "Shown", {0, 0}, {10, 10});
    engine::Image* hidden = MakeImage(canvas, "Hidden", {0, 0}, {10, 10});
    engine::Image* off = MakeImage(canvas, "Off", {0, 0}, {10, 10});
    // Under stays active itself and must vanish through its parent, while Off has its component
    // disabled and its object left active.
    engine::Image* under = MakeImage(&hidden->gameObject(), "Under", {0, 0}, {10, 10});
    hidden->gameObject().SetActive(false);
    off->SetEnabled(false);
    // The control case: it shows that the nulls below do not come from an empty layout.
    EXPECT_NE(NodeOf(&shown->gameObject()), nullptr);
    EXPECT_EQ(NodeOf(&hidden->gameObject()), nullptr);
    EXPECT_EQ(NodeOf(&under->gameObject()), nullptr);
    EXPECT_EQ(NodeOf(&off->gameObject()), nullptr);
}

}  // namespace
