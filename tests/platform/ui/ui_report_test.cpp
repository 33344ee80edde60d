// The report's list of the controls on screen, which scripted fingers read.
#include "platform/ui/ui_report.h"

#include "platform/core/asset_node.h"
#include "platform/core/game_object.h"
#include "platform/core/run_report.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "ui_fixture.h"

namespace {

class UiReportTest : public ui_testing::UiFixture {
protected:
    // Position is the offset from the parent's centre in canvas units, y up. An empty label
    // creates no Text child, which gives a control without a caption.
    engine::Button* MakeButton(engine::GameObject* parent, const std::string& name, engine::Vector2 position,
                               const std::string& label) {
        engine::Image* image = MakeImage(parent, name, position, {400, 200});
        image->SetRaycastTarget(true);
        auto* button = image->gameObject().AddComponent<engine::Button>();
        if (!label.empty()) {
            engine::GameObject* text =
                MakeRect(&image->gameObject(), "Label", {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {400, 200});
            text->AddComponent<engine::Text>()->SetText(label);
        }
        return button;
    }
    // Sends the report through its text form and parses it back, so the tests see what a reader of
    // the dump would. Each call is a fresh snapshot.
    engine::AssetNode Report() {
        engine::ReportWriter writer;
        engine::WriteUiReport(*world, writer);
        std::string error;
        engine::AssetNode n = engine::AssetNode::Parse(writer.Dump(), &error);
        EXPECT_TRUE(error.empty()) << error;
        return n["ui"];
    }
};

TEST_F(UiReportTest, ListsEachControlOnScreenWithItsLabelStateAndRectAsFractions) {
    engine::GameObject* canvas = MakeCanvas();
    MakeButton(canvas, "Play", {0, 0}, "PLAY");
    engine::Button* off = MakeButton(canvas, "Shop", {0, 500}, "SHOP");
    off->SetInteractable(false);
    // Inactive, so it must be missing from the list; the disabled Shop button stays listed.
    MakeButton(canvas, "Hidden", {0, -500}, "NOPE")->gameObject().SetActive(false);
    const engine::AssetNode ui = Report();
    ASSERT_EQ(ui.size(), 2u);
    EXPECT_EQ(ui[0]["name"].AsString(), "Play");
    EXPECT_EQ(ui[0]["label"].AsString(), "PLAY");
    EXPECT_TRUE(ui[0]["interactable"].AsBool());
    EXPECT_TRUE(ui[0]["reachable"].AsBool());
    // 400 x 200 units at 0.5 px per unit, centred on a 540 x 960 screen.
    EXPECT_NEAR(ui[0]["x"].AsNumber(), (270.0 - 100.0) / 540.0, 1e-6);
    // The top edge as a fraction: (480 - 50) / 960 = 0.448.
    EXPECT_NEAR(ui[0]["y"].AsNumber(), (480.0 - 50.0) / 960.0, 1e-6);
    EXPECT_NEAR(ui[0]["w"].AsNumber(), 200.0 / 540.0, 1e-6);
    EXPECT_NEAR(ui[0]["h"].AsNumber(), 100.0 / 960.0, 1e-6);
    EXPECT_EQ(ui[1]["name"].AsString(), "Shop");
    EXPECT_FALSE(ui[1]["interactable"].AsBool());
    // Shop lies 500 units, or 250 px, higher, so its y is (480 - 250 - 50) / 960 = 0.1875.
    EXPECT_LT(ui[1]["y"].AsNumber(), ui[0]["y"].AsNumber()) << "y counts from the top";
}

TEST_F(UiReportTest, AControlUnderSomethingThatTakesThePressIsNotReachable) {
    engine::GameObject* canvas = MakeCanvas();
    MakeButton(canvas, "Behind", {0, 0}, "");
    // A later sibling lies on top, and 1080 x 1920 units cover the whole screen. It has no button,
    // so it blocks the press without being listed.
    engine::Image* backdrop = MakeImage(canvas, "Backdrop", {0, 0}, {1080, 1920});
    backdrop->SetRaycastTarget(true);
    engine::AssetNode ui = Report();
    ASSERT_EQ(ui.size(), 1u);
    EXPECT_EQ(ui[0]["label"].AsString(), "");
    // The two flags are independent: being covered does not alter the control's own state.
    EXPECT_TRUE(ui[0]["interactable"].AsBool());
    EXPECT_FALSE(ui[0]["reachable"].AsBool());
    backdrop->gameObject().SetActive(false);
    // The old node still holds the earlier result, so the report is taken again.
    ui = Report();
    EXPECT_TRUE(ui[0]["reachable"].AsBool());
}

TEST_F(UiReportTest, NoControlsIsAnEmptyList) {
    MakeCanvas();
    const engine::AssetNode ui = Report();
    // With nothing to list, the entry must still be an array, so a reader can loop over it without
    // a special case.
    EXPECT_TRUE(ui.IsArray());
    EXPECT_EQ(ui.size(), 0u);
}

}  // namespace
