/*
 * Turns a world's canvases into a flat, back-to-front list of UiNodes, then uses that list both to
 * find what a pointer touches and to fill the draw list. Layout orders the root canvases,
 * CollectCanvas starts each with a screen-wide frame, and Visit walks down the tree, handing
 * children a frame with placement, clip and group state folded in. HitTest and BuildDrawList each
 * lay out afresh into m_nodes. BeginFrame passes presses and releases to PointerDown and
 * PointerUp, which are linked by the records in m_presses. Frames are computed y up, while clips
 * and node rectangles are y down.
 */
#include "platform/ui/ui_system.h"

#include <algorithm>
#include <cmath>

#include "platform/core/world.h"
#include "platform/input/input_system.h"
#include "platform/ui/advert_placeholder.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/event_system.h"
#include "platform/ui/graphic.h"
#include "platform/ui/pointer_events.h"
#include "platform/ui/rect_mask.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "platform/window/screen.h"

namespace engine {

// What a child inherits from its parent while the tree is laid out. Positions are
// pixels from the screen's bottom-left corner (y up), the canvas's own frame.
struct LayoutFrame {
    Vector2 size;    // the parent's rectangle, canvas units
    Vector2 scale;   // pixels per canvas unit
    Vector2 origin;  // pixel position of the parent's bottom-left corner
    UiRect clip;     // screen pixels, y down
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
};

namespace {

float ScreenHeight() { return static_cast<float>(Screen::height()); }

UiRect FullScreen() { return {0.0f, 0.0f, static_cast<float>(Screen::width()), ScreenHeight()}; }

// From the input system's pixels (y up) to the draw list's (y down).
Vector2 ToScreenDown(Vector2 p) { return {p.x, ScreenHeight() - p.y}; }

bool Usable(const Component& c) { return c.isActiveAndEnabled(); }

// The first object from start upwards with a usable component of interface I.
template <class I>
GameObject* FindHandlerObject(GameObject* start) {
    // A null start skips the loop and gives null, so callers can pass a missed hit test straight
    // in.
    for (GameObject* o = start; o; o = o->transform().parent() ? &o->transform().parent()->gameObject() : nullptr) {
        for (const auto& c : o->components()) {
            if (dynamic_cast<I*>(c.get()) && Usable(*c) && !o->destroyPending()) return o;
        }
    }
    return nullptr;
}

// Every usable component of interface I on one object, collected before any runs
// so handlers may add or remove components.
template <class I>
std::vector<Handle<Component>> HandlersOn(GameObject& object) {
    std::vector<Handle<Component>> out;
    for (const auto& c : object.components()) {
        if (dynamic_cast<I*>(c.get()) && Usable(*c)) out.emplace_back(c.get());
    }
    return out;
}

template <class I, class Fn>
void Send(GameObject& object, Fn&& fn) {
    // Each handler is looked up and checked again just before its call, because an earlier one may
    // have destroyed or disabled it.
    for (const Handle<Component>& h : HandlersOn<I>(object)) {
        Component* c = h.get();
        if (c && Usable(*c)) fn(*dynamic_cast<I*>(c));
    }
}

// Folds the enabled canvas groups of one object into what its subtree inherits.
void ApplyGroups(GameObject& object, LayoutFrame& frame, std::vector<CanvasGroup*>& scratch) {
    scratch.clear();
    object.GetComponents<CanvasGroup>(scratch);
    for (const CanvasGroup* g : scratch) {
        if (!g->enabled()) continue;
        // Alphas multiply down the tree, so a 0.5 group inside another 0.5 group gives 0.25. The
        // two flags can only go from true to false: a nested group cannot turn back on what an
        // outer one turned off.
        frame.alpha *= g->alpha();
        frame.interactable = frame.interactable && g->interactable();
        frame.blocksRaycasts = frame.blocksRaycasts && g->blocksRaycasts();
    }
}

}  // namespace

UiSystem& UiSystem::Of(World& world) {
    if (UiSystem* existing = world.GetSystem<UiSystem>()) return *existing;
    // The UI reads this frame's input, so the input system must step first.
    InputSystem::Of(world);
    return *world.AddSystem(std::make_unique<UiSystem>());
}

void UiSystem::Visit(GameObject& object, const LayoutFrame& parent) {
    // Returning here drops the whole subtree, so the children are neither drawn nor hit.
    if (!object.activeInHierarchy() || object.destroyPending()) return;
    const Transform& t = object.transform();
    const Vector3 lp = t.localPosition();
    const Vector3 ls = t.localScale();
    const Vector2 offset{lp.x, lp.y};
    const Vector2 localScale{ls.x, ls.y};

    const RectTransform* rt = object.GetComponent<RectTransform>();
    // An object without a RectTransform still takes part in the layout: it is placed by
    // PlaceFilling from the parent's size and scales about its centre.
    UiPlacement place = rt ? rt->Place(parent.size, offset) : RectTransform::PlaceFilling(parent.size, offset);
    const Vector2 pivot = rt ? rt->pivot() : Vector2{0.5f, 0.5f};

    // Works on a copy, so what this object changes reaches its children but not its siblings.
    LayoutFrame frame = parent;
    frame.size = place.size;
    frame.scale = {parent.scale.x * localScale.x, parent.scale.y * localScale.y};
    // The child's bottom-left corner in the parent's units: scaling keeps the pivot in place.
    Vector2 cornerInParent{place.pivotPosition.x - localScale.x * place.size.x * pivot.x,
                           place.pivotPosition.y - localScale.y * place.size.y * pivot.y};
    // Example along x: parent origin 100, parent scale 2, pivot position 200, size 100, pivot 0.5.
    // At local scale 1 the corner is 150, giving pixels 400 to 600; at local scale 2 it is 100,
    // giving 300 to 700. The pivot stays at pixel 500 both times.
    frame.origin = {parent.origin.x + parent.scale.x * cornerInParent.x,
                    parent.origin.y + parent.scale.y * cornerInParent.y};

    ApplyGroups(object, frame, m_scratchGroups);

    // A negative scale puts the far corner left of or below the origin, so the corners are sorted
    // to keep width and height from going negative: origin 300, scale -1 and size 100 cover 200 to
    // 300.
    Vector2 far{frame.origin.x + frame.scale.x * frame.size.x, frame.origin.y + frame.scale.y * frame.size.y};
    float x0 = std::min(frame.origin.x, far.x), x1 = std::max(frame.origin.x, far.x);
    float y0 = std::min(frame.origin.y, far.y), y1 = std::max(frame.origin.y, far.y);
    // The top edge in y-up pixels becomes the rectangle's y: on a screen 1080 high, y0 = 100 and
    // y1 = 150 give y = 930 and height 50.
    UiRect screenRect{x0, ScreenHeight() - y1, x1 - x0, y1 - y0};

    // This runs on every layout, hit tests included, and not just when drawing.
    if (Selectable* s = object.GetComponent<Selectable>()) s->ApplyTransition();

    Graphic* graphic = nullptr;
    // The scratch vectors are shared by all levels of the recursion, so they must be finished with
    // before the children are visited.
    m_scratchGraphics.clear();
    object.GetComponents<Graphic>(m_scratchGraphics);
    // Only the first enabled graphic counts, so an object visited here adds at most one node.
    for (Graphic* g : m_scratchGraphics) {
        if (g->enabled()) {
            graphic = g;
            break;
        }
    }
    // A node is added only when there is a graphic. HitTest and BuildDrawList rely on this and use
    // node.graphic without a null check.
    if (graphic) {
        UiNode node;
        node.object = &object;
        node.graphic = graphic;
        node.screenRect = screenRect;
        node.pixelScale = {std::fabs(frame.scale.x), std::fabs(frame.scale.y)};
        node.clip = frame.clip;
        node.alpha = frame.alpha;
        node.interactable = frame.interactable;
        node.blocksRaycasts = frame.blocksRaycasts;
        m_nodes.push_back(node);
    }

    // The mask narrows the clip after the node was stored, so it cuts the children but not the
    // object's own graphic. Nested masks intersect, so a child never gets a larger clip than its
    // parent.
    if (const RectMask2D* mask = object.GetComponent<RectMask2D>(); mask && mask->enabled()) {
        frame.clip = UiRect::Intersect(frame.clip, screenRect);
    }
    // Children follow their parent in the list, and later siblings follow earlier ones, which puts
    // them on top both in drawing and in hit tests.
    for (Transform* child : t.children()) Visit(child->gameObject(), frame);
}

void UiSystem::CollectCanvas(Canvas& canvas) {
    // The scale factor turns canvas units into pixels: a canvas of 960 by 540 units at factor 2
    // covers 1920 by 1080 pixels.
    float s = canvas.scaleFactor();
    LayoutFrame root;
    root.size = canvas.size();
    root.scale = {s, s};
    root.origin = Vector2::zero();
    root.clip = FullScreen();
    // The canvas object itself is the screen-sized root: its own rectangle is not laid out.
    GameObject& object = canvas.gameObject();
    ApplyGroups(object, root, m_scratchGroups);
    Graphic* graphic = object.GetComponent<Graphic>();
    if (graphic && graphic->enabled()) {
        UiNode node;
        node.object = &object;
        node.graphic = graphic;
        node.screenRect = FullScreen();
        node.pixelScale = root.scale;
        node.clip = root.clip;
        node.alpha = root.alpha;
        node.interactable = root.interactable;
        node.blocksRaycasts = root.blocksRaycasts;
        m_nodes.push_back(node);
    }
    for (Transform* child : object.transform().children()) Visit(child->gameObject(), root);
}

const std::vector<UiNode>& UiSystem::Layout(World& world) {
    // The caller gets a reference to this same vector, which the next Layout or HitTest call
    // clears and refills.
    m_nodes.clear();
    std::vector<Canvas*> canvases = world.FindObjectsOfType<Canvas>();
    // Only canvases that are their own root start a tree. The object of a nested canvas is reached
    // through Visit as a child, so starting from it as well would list its elements twice.
    std::erase_if(canvases, [](Canvas* c) { return Canvas::RootOf(c->gameObject()) != c; });
    // Lower sorting orders come first and so lie further back; the stable sort leaves canvases of
    // equal order in the order they were found.
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder() < b->sortingOrder(); });
    for (Canvas* canvas : canvases) CollectCanvas(*canvas);
    return m_nodes;
}

GameObject* UiSystem::HitTest(World& world, Vector2 pointerPosition) {
    Layout(world);
    const Vector2 p = ToScreenDown(pointerPosition);
    // Goes from the last drawn node to the first, so the topmost match wins. Testing before
    // decrementing lets the unsigned index stop at zero without wrapping.
    for (size_t i = m_nodes.size(); i-- > 0;) {
        const UiNode& n = m_nodes[i];
        // Skipped nodes let the press fall through to whatever lies beneath them.
        if (!n.graphic->raycastTarget() || !n.blocksRaycasts) continue;
        if (n.screenRect.Contains(p) && n.clip.Contains(p)) return n.object;
    }
    return nullptr;
}

bool UiSystem::IsOverInteractableControl(World& world, Vector2 pointerPosition) {
    GameObject* hit = HitTest(world, pointerPosition);
    // The hit is often a part of the control, such as a label inside a button, so the search
    // climbs to the nearest usable Selectable.
    GameObject* control = FindHandlerObject<Selectable>(hit);
    if (!control) return false;
    const Selectable* s = control->GetComponent<Selectable>();
    return s && s->IsInteractable();
}

void UiSystem::BeginFrame(World& world) {
    // Comes before the input check so that the notice advances even in a world without an input
    // system, and uses unscaled time so that the time scale does not affect it.
    m_errorNotice.Advance(world.time().unscaledDeltaTime);
    InputSystem* input = world.GetSystem<InputSystem>();
    if (!input) return;
    // Read once, so that a handler changing it midway does not alter how the rest of this frame's
    // input is treated. While it is true new presses are claimed and not dispatched, but releases
    // still go through and end earlier presses.
    const bool advertUp = AdvertPlaceholderShowing();
    if (advertUp && input->PointerPressed()) input->ClaimPointer();
    // The claim decides whether gameplay sees the press, so it comes before any handler runs.
    if (input->PointerPressed() && IsOverInteractableControl(world, input->PointerPosition())) input->ClaimPointer();

    // When there are touches the mouse branch is skipped. In both branches presses go before
    // releases, so a mouse press and release within one frame still make a click.
    if (input->touchCount() > 0) {
        for (const Touch& touch : input->touches()) {
            if (touch.phase == TouchPhase::Began && !advertUp) PointerDown(world, touch.id, touch.position);
        }
        for (const Touch& touch : input->touches()) {
            if (touch.phase == TouchPhase::Ended) PointerUp(world, touch.id, touch.position);
        }
    } else {
        if (input->PointerPressed() && !advertUp) PointerDown(world, kMousePointerId, input->PointerPosition());
        if (input->PointerReleased()) PointerUp(world, kMousePointerId, input->PointerPosition());
    }
}

void UiSystem::PointerDown(World& world, int64_t pointerId, Vector2 position) {
    // A press whose release never came (focus lost, a dropped event) ends first.
    if (std::any_of(m_presses.begin(), m_presses.end(),
                    [&](const PressRecord& r) { return r.pointerId == pointerId; })) {
        PointerUp(world, pointerId, position);
    }
    // Hit-tested only after any leftover press has ended, since the handlers run by that release
    // may have changed the UI.
    GameObject* hit = HitTest(world, position);

    // A press anywhere but on the selected control clears the selection; an
    // interactable control then selects itself in its pointer-down.
    EventSystem* events = EventSystem::current();
    if (events && FindHandlerObject<Selectable>(hit) != events->currentSelectedGameObject()) {
        events->SetSelectedGameObject(nullptr);
    }

    PointerEventData data;
    data.pointerId = pointerId;
    data.position = position;
    data.pressPosition = position;
    data.pointerCurrentRaycast = hit;

    GameObject* pressed = FindHandlerObject<IPointerDownHandler>(hit);
    if (pressed) {
        data.pointerPress = pressed;
        Send<IPointerDownHandler>(*pressed, [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
    } else {
        // An object that handles only clicks must be recorded too, or PointerUp would have no
        // press to complete.
        pressed = FindHandlerObject<IPointerClickHandler>(hit);
    }
    if (!pressed) return;
    // The press is held through a handle because the object may be destroyed before the release.
    m_presses.push_back({pointerId, Handle<GameObject>(pressed), position});
}

void UiSystem::PointerUp(World& world, int64_t pointerId, Vector2 position) {
    auto it = std::find_if(m_presses.begin(), m_presses.end(),
                           [&](const PressRecord& r) { return r.pointerId == pointerId; });
    // A release without a record is ignored, for example when the press hit nothing that handles
    // it.
    if (it == m_presses.end()) return;
    // Copied and erased before any handler runs, so a handler that feeds further pointer changes
    // finds the list without this press.
    PressRecord press = *it;
    m_presses.erase(it);

    GameObject* pressed = press.pressed.get();
    if (!pressed) return;
    GameObject* hit = HitTest(world, position);

    PointerEventData data;
    data.pointerId = pointerId;
    data.position = position;
    data.pressPosition = press.pressPosition;
    data.pointerPress = pressed;
    data.pointerCurrentRaycast = hit;
    Send<IPointerUpHandler>(*pressed, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });

    // A click needs the release over the very object that took the press.
    if (press.pressed.get() && FindHandlerObject<IPointerClickHandler>(hit) == pressed) {
        // Both ends climb to a handler, so pressing a button's label and releasing on its icon
        // still clicks the button. If the press was taken by a child with only a pointer-down
        // handler, a click handler on its parent gets no click.
        Send<IPointerClickHandler>(*pressed, [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
    }
}

const UiDrawList& UiSystem::BuildDrawList(World& world) {
    m_drawList.Clear();
    for (const UiNode& n : Layout(world)) {
        Color tint = n.graphic->color() * n.graphic->transitionTint();
        // The group alpha multiplies the graphic's own: 0.8 under a 0.5 group is drawn at 0.4.
        tint.a *= n.alpha;
        // Fully transparent elements are left out of the drawing only; HitTest does not look at
        // alpha, so they can still take a press.
        if (tint.a <= 0.0f) continue;
        m_drawList.SetClip(n.clip);
        n.graphic->Draw(m_drawList, n.screenRect, n.pixelScale, tint);
    }
    // Added after all nodes, with the error notice last, because later commands cover earlier
    // ones.
    DrawAdvertPlaceholder(m_drawList, {static_cast<float>(Screen::width()), ScreenHeight()});
    m_errorNotice.Draw(m_drawList, {static_cast<float>(Screen::width()), ScreenHeight()});
    m_drawList.SetClip(FullScreen());
    return m_drawList;
}

}  // namespace engine
