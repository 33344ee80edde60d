#pragma once
// The rectangle of a UI element, placed relative to its parent's rectangle the way
// UI designers expect: anchors pin the element's corners to fractions of the parent
// (min = max for a fixed-size element, apart for one that stretches), sizeDelta is
// the size beyond what the anchors span, the pivot is the point (fractions of the
// element) that anchoredPosition places and that scaling keeps in place.
//
// Canvas units, y up: anchor (0, 0) is the parent's bottom-left corner, a positive
// anchoredPosition.y moves the element up. The object's transform also counts:
// its local position (x, y) moves the element further from where the anchors put it
// and its local scale (x, y) scales it and its children about the pivot, so position
// and scale tweens written for scene objects work on UI elements too.
//
// An object under a canvas without a RectTransform fills its parent.
//
// Editor fields: "m_anchorMin", "m_anchorMax", "m_pivot", "m_anchoredPosition",
// "m_sizeDelta" (each [x, y]).
#include "platform/core/component.h"
#include "platform/core/field_table.h"
#include "platform/core/vector.h"

namespace engine {

// Where an element sits inside a parent of a given size: its size and the
// position of its bottom-left corner, in the parent's units from the parent's
// bottom-left corner.
struct UiPlacement {
    Vector2 min;
    Vector2 size;
    Vector2 pivotPosition;  // min + size * pivot
};

class RectTransform : public Component {
public:
    static void DescribeFields(FieldTable<RectTransform>& t) {
        t.Field("m_anchorMin", &RectTransform::m_anchorMin)
            .Field("m_anchorMax", &RectTransform::m_anchorMax)
            .Field("m_pivot", &RectTransform::m_pivot)
            .Field("m_anchoredPosition", &RectTransform::m_anchoredPosition)
            .Field("m_sizeDelta", &RectTransform::m_sizeDelta);
    }

    Vector2 anchorMin() const { return m_anchorMin; }
    Vector2 anchorMax() const { return m_anchorMax; }
    Vector2 pivot() const { return m_pivot; }
    Vector2 anchoredPosition() const { return m_anchoredPosition; }
    Vector2 sizeDelta() const { return m_sizeDelta; }
    void SetAnchorMin(Vector2 v) { m_anchorMin = v; }
    void SetAnchorMax(Vector2 v) { m_anchorMax = v; }
    void SetAnchors(Vector2 min, Vector2 max) {
        m_anchorMin = min;
        m_anchorMax = max;
    }
    void SetPivot(Vector2 v) { m_pivot = v; }
    void SetAnchoredPosition(Vector2 v) { m_anchoredPosition = v; }
    void SetSizeDelta(Vector2 v) { m_sizeDelta = v; }
    // Stretches over the whole parent with no margins.
    void Stretch() {
        m_anchorMin = Vector2::zero();
        m_anchorMax = Vector2::one();
        m_sizeDelta = Vector2::zero();
        m_anchoredPosition = Vector2::zero();
    }

    // Placement inside a parent of parentSize; extraOffset is the transform's local position.
    UiPlacement Place(Vector2 parentSize, Vector2 extraOffset) const;
    // The same with this object's transform, for a parent of parentSize.
    UiPlacement Place(Vector2 parentSize) const;

    // This element's size in canvas units, from its parents' current layout
    // (computed on demand, so it is right before the first frame is drawn).
    Vector2 size() const;

    // The layout rules shared with objects that carry no RectTransform (they fill their parent).
    static UiPlacement PlaceFilling(Vector2 parentSize, Vector2 extraOffset);

private:
    Vector2 m_anchorMin{0.5f, 0.5f};
    Vector2 m_anchorMax{0.5f, 0.5f};
    Vector2 m_pivot{0.5f, 0.5f};
    Vector2 m_anchoredPosition;
    Vector2 m_sizeDelta{100.0f, 100.0f};
};

// The size in canvas units of any object under a canvas (its RectTransform's, or
// its parent's when it has none); zero outside canvases.
Vector2 UiElementSize(const GameObject& object);

}  // namespace engine
