// Hit tests through sibling order and canvas groups, selectable and button events
// with pointer ids, the selection, and sharing the pointer with gameplay.
#include <gtest/gtest.h>

#include "platform/input/input_system.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/event_system.h"
#include "platform/ui/pointer_events.h"
#include "platform/ui/selectable.h"
#include "ui_fixture.h"

using engine::Vector2;

namespace {

class UiPointerTest : public ui_testing::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        canvas = MakeCanvas();
    }
    // A 200 x 200 unit button (100 px) centred at a canvas-unit offset from the centre.
    engine::Button* MakeButton(engine::GameObject* parent, const std::string& name, Vector2 position = {0, 0}) {
        engine::Image* image = MakeImage(parent, name, position, {200, 200});
        return image->gameObject().AddComponent<engine::Button>();
    }
    engine::GameObject* Hit(float x, float yDown) { return ui().HitTest(*world, Up(x, yDown)); }

    engine::GameObject* canvas = nullptr;
};

// The screen centre, in the input system's pixels.
const Vector2 kCentre{270.0f, 480.0f};

TEST_F(UiPointerTest, LaterSiblingsAreOnTopAndHitFirst) {
    engine::Image* back = MakeImage(canvas, "Back", {0, 0}, {400, 400});
    engine::Image* front = MakeImage(canvas, "Front", {0, 0}, {200, 200});
    EXPECT_EQ(Hit(270, 480), &front->gameObject());
    EXPECT_EQ(Hit(270 - 80, 480), &back->gameObject());  // outside the front one
    EXPECT_EQ(Hit(10, 10), nullptr);

    front->transform().SetAsFirstSibling();
    EXPECT_EQ(Hit(270, 480), &back->gameObject());
    // Children are above their parent.
    engine::Image* child = MakeImage(&back->gameObject(), "Child", {0, 0}, {50, 50});
    EXPECT_EQ(Hit(270, 480), &child->gameObject());

    // Draw order matches: back to front.
    const auto& nodes = ui().Layout(*world);
    ASSERT_EQ(nodes.size(), 3u);
    EXPECT_EQ(nodes[0].object, &front->gameObject());
    EXPECT_EQ(nodes[1].object, &back->gameObject());
    EXPECT_EQ(nodes[2].object, &child->gameObject());
}

TEST_F(UiPointerTest, CanvasesAreHitInReverseSortingOrder) {
    engine::GameObject* popups = MakeCanvas("PopUps");
    popups->GetComponent<engine::Canvas>()->SetSortingOrder(10);
    engine::Image* onPopups = MakeImage(popups, "Dialog", {0, 0}, {200, 200});
    MakeImage(canvas, "Hud", {0, 0}, {200, 200});
    EXPECT_EQ(Hit(270, 480), &onPopups->gameObject());
    popups->GetComponent<engine::Canvas>()->SetSortingOrder(-1);
    EXPECT_NE(Hit(270, 480), &onPopups->gameObject());
}

TEST_F(UiPointerTest, GroupsThatDoNotBlockRaycastsLetThePointerThrough) {
    engine::Image* back = MakeImage(canvas, "Back", {0, 0}, {400, 400});
    engine::Image* overlay = MakeImage(canvas, "Overlay", {0, 0}, {400, 400});
    engine::Image* inner = MakeImage(&overlay->gameObject(), "Inner", {0, 0}, {100, 100});
    auto* group = overlay->gameObject().AddComponent<engine::CanvasGroup>();

    EXPECT_EQ(Hit(270, 480), &inner->gameObject());
    group->SetBlocksRaycasts(false);
    EXPECT_EQ(Hit(270, 480), &back->gameObject());  // the whole subtree passes
    group->SetBlocksRaycasts(true);
    group->SetEnabled(false);  // a disabled group has no say
    EXPECT_EQ(Hit(270, 480), &inner->gameObject());

    // A graphic that is not a raycast target is skipped on its own.
    inner->SetRaycastTarget(false);
    EXPECT_EQ(Hit(270, 480), &overlay->gameObject());
    // A transparent group still blocks: fading out does not open holes.
    group->SetEnabled(true);
    group->SetAlpha(0.0f);
    EXPECT_EQ(Hit(270, 480), &overlay->gameObject());
}

TEST_F(UiPointerTest, NestedGroupsMultiplyAlphaIntoTheDrawnColour) {
    auto* outerGroup = Make("Outer");
    outerGroup->transform().SetParent(&canvas->transform(), false);
    outerGroup->AddComponent<engine::CanvasGroup>()->SetAlpha(0.5f);
    engine::Image* panel = MakeImage(outerGroup, "Panel", {0, 0}, {100, 100});
    panel->gameObject().AddComponent<engine::CanvasGroup>()->SetAlpha(0.5f);
    panel->SetColor({1, 0, 0, 0.8f});
    const engine::UiDrawList& list = ui().BuildDrawList(*world);
    ASSERT_EQ(list.commands().size(), 1u);
    EXPECT_NEAR(list.commands()[0].color.a, 0.2f, 1e-6f);
    EXPECT_EQ(list.commands()[0].color.r, 1.0f);

    // A fully transparent subtree draws nothing but is still laid out.
    panel->gameObject().GetComponent<engine::CanvasGroup>()->SetAlpha(0.0f);
    EXPECT_TRUE(ui().BuildDrawList(*world).commands().empty());
    EXPECT_NE(NodeOf(&panel->gameObject()), nullptr);
}

// Records what a component receives.
class PointerProbe : public engine::Component,
                     public engine::IPointerDownHandler,
                     public engine::IPointerUpHandler,
                     public engine::IPointerClickHandler {
public:
    void OnPointerDown(const engine::PointerEventData& e) override {
        log += "down" + std::to_string(e.pointerId) + " ";
    }
    void OnPointerUp(const engine::PointerEventData& e) override { log += "up" + std::to_string(e.pointerId) + " "; }
    void OnPointerClick(const engine::PointerEventData& e) override {
        log += "click" + std::to_string(e.pointerId) + " ";
    }
    std::string log;
};

TEST_F(UiPointerTest, EventsGoToTheNearestHandlerUpTheHierarchyWithTheirPointerIds) {
    engine::Image* area = MakeImage(canvas, "Area", {0, 0}, {400, 400});
    auto* probe = area->gameObject().AddComponent<PointerProbe>();
    // A plain image on top passes its events to the handler on its parent.
    engine::Image* label = MakeImage(&area->gameObject(), "Label", {0, 0}, {100, 100});
    (void)label;

    ui().PointerDown(*world, 3, kCentre);
    ui().PointerDown(*world, 7, kCentre + Vector2{60, 0});
    ui().PointerUp(*world, 7, kCentre + Vector2{60, 0});
    ui().PointerUp(*world, 3, {1, 1});  // released off the area: no click
    EXPECT_EQ(probe->log, "down3 down7 up7 click7 up3 ");

    // A release with no press is ignored; a second press of the same id first ends the first.
    probe->log.clear();
    ui().PointerUp(*world, 9, kCentre);
    ui().PointerDown(*world, 1, kCentre);
    ui().PointerDown(*world, 1, kCentre);
    EXPECT_EQ(probe->log, "down1 up1 click1 down1 ");
}

TEST_F(UiPointerTest, ButtonClicksOnlyWhenReleasedOnItselfAndInteractable) {
    engine::Button* button = MakeButton(canvas, "Play");
    int clicks = 0;
    std::vector<int64_t> downs, ups;
    button->onClick().AddListener([&] { ++clicks; });
    button->onPointerDown().AddListener([&](const engine::PointerEventData& e) { downs.push_back(e.pointerId); });
    button->onPointerUp().AddListener([&](const engine::PointerEventData& e) { ups.push_back(e.pointerId); });

    ui().PointerDown(*world, 0, kCentre);
    EXPECT_TRUE(button->isPointerDown());
    EXPECT_EQ(button->targetGraphic()->transitionTint().r, 0.78431374f);  // pressed tint
    ui().PointerUp(*world, 0, kCentre);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(button->isPointerDown());

    ui().PointerDown(*world, 4, kCentre);
    ui().PointerUp(*world, 4, {5, 5});  // dragged off before release
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(downs, (std::vector<int64_t>{0, 4}));
    EXPECT_EQ(ups, (std::vector<int64_t>{0, 4}));

    // Not interactable: the raw events still arrive, the click does not.
    button->SetInteractable(false);
    ui().PointerDown(*world, 0, kCentre);
    ui().PointerUp(*world, 0, kCentre);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(downs.size(), 3u);
    EXPECT_EQ(button->targetGraphic()->transitionTint().a, 0.5f);  // disabled tint

    // A non-interactable canvas group above has the same effect.
    button->SetInteractable(true);
    canvas->AddComponent<engine::CanvasGroup>()->SetInteractable(false);
    EXPECT_FALSE(button->IsInteractable());
    ui().PointerDown(*world, 0, kCentre);
    ui().PointerUp(*world, 0, kCentre);
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiPointerTest, AListenerMayRemoveItselfOrDestroyTheButtonDuringAClick) {
    engine::Button* button = MakeButton(canvas, "Once");
    int first = 0, second = 0;
    engine::UiEvent<>::ListenerId id = 0;
    id = button->onClick().AddListener([&] {
        ++first;
        button->onClick().RemoveListener(id);
    });
    button->onClick().AddListener([&] {
        ++second;
        world->Destroy(&button->gameObject());
    });
    button->Press();
    button->Press();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 2);
    Step();
    // The destroyed button is gone from layout and hit tests.
    EXPECT_EQ(Hit(270, 480), nullptr);
}

TEST_F(UiPointerTest, APressSelectsAnInteractableControlAndAPressElsewhereClearsIt) {
    engine::Button* banner = MakeButton(canvas, "banner_placeholder", {0, 600});
    engine::Button* locked = MakeButton(canvas, "Locked", {0, -600});
    locked->SetInteractable(false);
    MakeImage(canvas, "Backdrop", {300, 0}, {200, 200});
    engine::EventSystem* events = engine::EventSystem::current();
    ASSERT_NE(events, nullptr);
    EXPECT_EQ(events->currentSelectedGameObject(), nullptr);

    const Vector2 onBanner = kCentre + Vector2{0, 300};
    ui().PointerDown(*world, 0, onBanner);
    EXPECT_EQ(events->currentSelectedGameObject(), &banner->gameObject());
    ui().PointerUp(*world, 0, onBanner);
    EXPECT_EQ(events->currentSelectedGameObject(), &banner->gameObject());  // stays after release

    ui().PointerDown(*world, 0, kCentre - Vector2{0, 300});  // on the locked button
    EXPECT_EQ(events->currentSelectedGameObject(), nullptr);
    ui().PointerUp(*world, 0, kCentre);

    ui().PointerDown(*world, 0, onBanner);
    ui().PointerUp(*world, 0, onBanner);
    ui().PointerDown(*world, 0, kCentre + Vector2{150, 0});  // a plain image
    EXPECT_EQ(events->currentSelectedGameObject(), nullptr);
    ui().PointerUp(*world, 0, kCentre);

    ui().PointerDown(*world, 0, onBanner);
    ui().PointerUp(*world, 0, onBanner);
    ui().PointerDown(*world, 0, {2, 2});  // nothing at all
    EXPECT_EQ(events->currentSelectedGameObject(), nullptr);
}

// Reads, during Update, whether gameplay may use this frame's press.
class GameplayProbe : public engine::Component {
public:
    int pressesSeen = 0;
    int pressesClaimed = 0;

protected:
    void Update() override {
        auto& input = engine::InputSystem::Of(world());
        if (!input.PointerPressed()) return;
        ++pressesSeen;
        if (input.PointerClaimed()) ++pressesClaimed;
    }
};

TEST_F(UiPointerTest, APressOnAnInteractableControlIsClaimedBeforeGameplayRuns) {
    engine::Button* button = MakeButton(canvas, "Upgrade");
    MakeImage(canvas, "Panel", {0, 500}, {400, 200});
    int clicks = 0;
    button->onClick().AddListener([&] { ++clicks; });
    auto* probe = Make("Player")->AddComponent<GameplayProbe>();
    auto& input = engine::InputSystem::Of(*world);
    Step();

    using Kind = engine::InputEvent::Kind;
    auto tap = [&](Vector2 at) {
        input.Push(engine::InputEvent::Mouse(Kind::MouseDown, 0, at));
        Step();
        input.Push(engine::InputEvent::Mouse(Kind::MouseUp, 0, at));
        Step();
    };
    tap(kCentre);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(probe->pressesSeen, 1);
    EXPECT_EQ(probe->pressesClaimed, 1);

    tap(kCentre + Vector2{0, 250});  // a plain panel: gameplay keeps the press
    tap({5, 5});                     // the open play field
    EXPECT_EQ(probe->pressesSeen, 3);
    EXPECT_EQ(probe->pressesClaimed, 1);

    button->SetInteractable(false);  // a disabled button does not take the press either
    tap(kCentre);
    EXPECT_EQ(probe->pressesClaimed, 1);
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiPointerTest, TouchesReachControlsWithTheirFingerIds) {
    engine::Button* left = MakeButton(canvas, "Left", {-300, 0});
    engine::Button* right = MakeButton(canvas, "Right", {300, 0});
    std::vector<std::string> log;
    left->onPointerDown().AddListener(
        [&](const engine::PointerEventData& e) { log.push_back("L" + std::to_string(e.pointerId)); });
    right->onPointerDown().AddListener(
        [&](const engine::PointerEventData& e) { log.push_back("R" + std::to_string(e.pointerId)); });
    right->onPointerUp().AddListener(
        [&](const engine::PointerEventData& e) { log.push_back("r" + std::to_string(e.pointerId)); });
    auto& input = engine::InputSystem::Of(*world);
    using Kind = engine::InputEvent::Kind;
    input.Push(engine::InputEvent::Touch(Kind::TouchDown, 11, kCentre - Vector2{150, 0}));
    input.Push(engine::InputEvent::Touch(Kind::TouchDown, 12, kCentre + Vector2{150, 0}));
    Step();
    input.Push(engine::InputEvent::Touch(Kind::TouchUp, 12, kCentre + Vector2{150, 0}));
    Step();
    EXPECT_EQ(log, (std::vector<std::string>{"L11", "R12", "r12"}));
    EXPECT_TRUE(left->isPointerDown());
    EXPECT_FALSE(right->isPointerDown());
}

}  // namespace
