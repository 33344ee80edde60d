#pragma once
// The user interface of a world: lays out every canvas, hit-tests and dispatches the
// pointer, and builds the frame's draw list.
//
// Frame order: BeginFrame (step 1, right after the input system's) hit-tests this
// frame's presses and releases against the current layout, sends pointer-down,
// pointer-up and click events and claims the pointer for gameplay when a primary
// press lands on an interactable control. Layout and hit tests run in every run,
// headless included; only BuildDrawList, which the renderer calls after the 3D pass,
// produces drawing.
//
// A Canvas installs the system in its world on creation (UiSystem::Of); it installs
// the input system first, so the UI always reads this frame's input.
#include <cstdint>
#include <vector>

#include "platform/core/object.h"
#include "platform/core/vector.h"
#include "platform/core/world_system.h"
#include "platform/ui/error_notice.h"
#include "platform/ui/ui_draw_list.h"

namespace engine {

class Canvas;
class CanvasGroup;
class GameObject;
class Graphic;
class World;

// One laid-out element of the UI, in draw order (back to front).
struct UiNode {
    GameObject* object = nullptr;
    Graphic* graphic = nullptr;      // null for elements that draw nothing
    UiRect screenRect;               // pixels, top-left origin, y down
    Vector2 pixelScale{1.0f, 1.0f};  // canvas units to pixels, scales included
    UiRect clip;                     // pixels
    float alpha = 1.0f;              // product of the canvas groups above
    bool interactable = true;        // every canvas group above is interactable
    bool blocksRaycasts = true;      // every canvas group above blocks raycasts
};

class UiSystem : public WorldSystem {
public:
    // The world's UI system, installed (after the input system) when missing.
    static UiSystem& Of(World& world);

    void BeginFrame(World& world) override;

    // Lays out every enabled canvas for the current screen size (engine::Screen)
    // and returns its elements in draw order.
    const std::vector<UiNode>& Layout(World& world);
    // The topmost element under a screen point (pixels, bottom-left origin, as the
    // input system reports them) that takes raycasts; null when none.
    GameObject* HitTest(World& world, Vector2 pointerPosition);
    // Whether a press at this point would land on an interactable control.
    bool IsOverInteractableControl(World& world, Vector2 pointerPosition);

    // Fills and returns the frame's draw list (called by the renderer).
    const UiDrawList& BuildDrawList(World& world);
    const UiDrawList& drawList() const { return m_drawList; }

    // Feeds one pointer change directly (tests, tools). Positions as the input system's.
    void PointerDown(World& world, int64_t pointerId, Vector2 position);
    void PointerUp(World& world, int64_t pointerId, Vector2 position);

    // The notice drawn over everything (ErrorNotice::Show puts one up).
    ErrorNotice& errorNotice() { return m_errorNotice; }

    // The pointer id the mouse's primary button reports (touches use their finger id).
    static constexpr int64_t kMousePointerId = -1;

private:
    struct PressRecord {
        int64_t pointerId = 0;
        Handle<GameObject> pressed;  // the object that took the press
        Vector2 pressPosition;
    };
    void CollectCanvas(Canvas& canvas);
    void Visit(GameObject& object, const struct LayoutFrame& parent);

    std::vector<UiNode> m_nodes;
    std::vector<CanvasGroup*> m_scratchGroups;  // reused while laying out: no allocation per element
    std::vector<Graphic*> m_scratchGraphics;
    std::vector<PressRecord> m_presses;
    UiDrawList m_drawList;
    ErrorNotice m_errorNotice;
};

}  // namespace engine
