/*
 * Turns anchors, pivot and size delta into a rectangle inside a parent of known size. Place does
 * the arithmetic, while UiElementSize finds the parent size by recursing up the transforms to the
 * root canvas and applying Place on the way back.
 */
#include "platform/ui/rect_transform.h"

#include "platform/core/game_object.h"
#include "platform/ui/canvas.h"

namespace engine {
namespace {

Vector2 Mul(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }

Vector2 LocalOffset(const Component& c) {
    Vector3 p = c.transform().localPosition();
    return {p.x, p.y};
}

}  // namespace

UiPlacement RectTransform::Place(Vector2 parentSize, Vector2 extraOffset) const {
    Vector2 anchorLo = Mul(parentSize, m_anchorMin);
    Vector2 anchorHi = Mul(parentSize, m_anchorMax);
    Vector2 span = anchorHi - anchorLo;
    UiPlacement p;
    p.size = span + m_sizeDelta;
    // With a parent 200 wide, anchors and pivot at 0.5, sizeDelta 100 and no offsets, the pivot
    // lands at 100 and min at 50.
    p.pivotPosition = anchorLo + Mul(span, m_pivot) + m_anchoredPosition + extraOffset;
    p.min = p.pivotPosition - Mul(p.size, m_pivot);
    return p;
}

UiPlacement RectTransform::Place(Vector2 parentSize) const { return Place(parentSize, LocalOffset(*this)); }

UiPlacement RectTransform::PlaceFilling(Vector2 parentSize, Vector2 extraOffset) {
    UiPlacement p;
    p.size = parentSize;
    p.min = extraOffset;
    p.pivotPosition = extraOffset + parentSize * 0.5f;
    return p;
}

Vector2 RectTransform::size() const { return UiElementSize(gameObject()); }

Vector2 UiElementSize(const GameObject& object) {
    if (Canvas* canvas = object.GetComponent<Canvas>()) {
        // Only the root canvas ends the recursion; a nested one is sized like any other element.
        if (Canvas::RootOf(object) == canvas) return canvas->size();
    }
    const Transform* parent = object.transform().parent();
    if (!parent) return Vector2::zero();
    Vector2 parentSize = UiElementSize(parent->gameObject());
    if (const RectTransform* rt = object.GetComponent<RectTransform>()) return rt->Place(parentSize).size;
    return parentSize;
}

}  // namespace engine
