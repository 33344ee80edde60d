// UI trees built from templates: every editor field is read and the tree works.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/asset_builder.h"
#include "platform/core/component_registry.h"
#include "platform/render/render_registration.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_registration.h"
#include "platform/ui/ui_system.h"
#include "platform/window/screen.h"
#include "support/asset_root.h"

namespace {

// Registers the component types before a test builds a template, and pins the screen to 540 x 960
// so that pixel positions can be worked out by hand.
class UiAssetTest : public testing_support::AssetRootFixture {
protected:
    UiAssetTest() : AssetRootFixture("ui") {}
    void SetUp() override {
        AssetRootFixture::SetUp();
        engine::RegisterRenderDataComponents();
        engine::RegisterUiComponents();
        // Screen size is static state that outlives the test, so the old values are read before
        // SetSize replaces them.
        w0 = engine::Screen::width();
        h0 = engine::Screen::height();
        engine::Screen::SetSize(540, 960);
    }
    void TearDown() override {
        // The base teardown runs first, so the world fixture finishes at the test's size before
        // the old one returns.
        AssetRootFixture::TearDown();
        engine::Screen::SetSize(w0, h0);
    }
    int w0 = 0, h0 = 0;
};

TEST_F(UiAssetTest, AHudTemplateReadsItsFieldsAndAnswersThePointer) {
    std::string error;
    // A null result means the template did not load. The assert then prints the reason and stops
    // before hud is dereferenced below.
    engine::GameObject* hud = engine::AssetBuilder::InstantiateTemplate(*world, "Prefabs/Hud", nullptr, error);
    ASSERT_NE(hud, nullptr) << error;
    EXPECT_EQ(hud->GetComponent<engine::Canvas>()->sortingOrder(), 2);
    engine::GameObject* panel = &hud->transform().Find("Panel")->gameObject();
    engine::GameObject* buy = &hud->transform().Find("Panel/Buy")->gameObject();
    auto* label = hud->transform().Find("Panel/Buy/Label")->gameObject().GetComponent<engine::Text>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->alignment(), engine::TextAnchor::MiddleCenter);
    EXPECT_EQ(label->horizontalOverflow(), engine::HorizontalWrapMode::Overflow);
    EXPECT_FLOAT_EQ(label->lineSpacing(), 1.2f);
    EXPECT_FALSE(label->raycastTarget());
    EXPECT_EQ(panel->GetComponent<engine::Image>()->shape(), engine::ImageShape::RoundedRect);
    EXPECT_FLOAT_EQ(panel->GetComponent<engine::CanvasGroup>()->alpha(), 0.5f);
    auto* button = buy->GetComponent<engine::Button>();
    ASSERT_NE(button, nullptr);
    // Compares pointers: the button must drive the very Image on its own object, not an equal one.
    EXPECT_EQ(button->targetGraphic(), buy->GetComponent<engine::Image>());
    EXPECT_EQ(buy->GetComponent<engine::Image>()->icon(), engine::ImageIcon::Coin);
    EXPECT_EQ(buy->GetComponent<engine::RectTransform>()->size(), engine::Vector2(400, 160));

    int clicks = 0;
    button->onClick().AddListener([&] { ++clicks; });
    engine::UiSystem& ui = engine::UiSystem::Of(*world);
    // The button sits 100 + 20 units above the bottom edge: (270, 60 + 40) px in input pixels.
    const engine::Vector2 onButton{270, 100};
    // Scaled by 0.5, the 160-unit height is 80 px, so 60 px to the lower edge plus 40 lands at
    // mid-height.
    EXPECT_EQ(ui.HitTest(*world, onButton), buy);  // the label takes no raycasts
    ui.PointerDown(*world, 0, onButton);
    // Read between down and up, since this is the tint of a held button; 0.5019608 is 128 / 255.
    EXPECT_EQ(buy->GetComponent<engine::Image>()->transitionTint(),
              engine::Color(0.5019608f, 0.5019608f, 0.5019608f, 1));
    ui.PointerUp(*world, 0, onButton);
    EXPECT_EQ(clicks, 1);
    // The press made the selection, and the release leaves it in place.
    EXPECT_EQ(engine::EventSystem::current()->currentSelectedGameObject(), buy);
    EXPECT_EQ(&engine::EventSystem::current()->gameObject(), &hud->transform().Find("EventSystem")->gameObject());
}

TEST_F(UiAssetTest, AWrongFieldValueIsReportedWithItsField) {
    const engine::ComponentType* type = engine::ComponentRegistry::Get().Find("Text");
    ASSERT_NE(type, nullptr);
    engine::Component* c = Make()->AddComponent(type->create());
    engine::LoadContext ctx("test.json");
    // Runs the field reader directly on a bare component, without a template. A bad enum name must
    // return false and leave its message in ctx, which the next check searches for the rejected
    // value.
    EXPECT_FALSE(type->readFields(*c, engine::AssetNode::Parse(R"({"m_alignment": "Centre"})", nullptr), ctx));
    EXPECT_NE(ctx.error().find("Centre"), std::string::npos) << ctx.error();
}

}  // namespace
