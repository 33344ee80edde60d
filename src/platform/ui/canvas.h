#pragma once
// The root of a UI tree, drawn over the whole screen. A CanvasScaler on the same
// object sets how canvas units map to pixels: a constant factor, or scaling with the
// screen from a reference resolution, matching the width (0), the height (1) or a
// blend of both (geometric, so 0.5 halves the error of either).
//
// Canvases draw in ascending sortingOrder (equal orders in creation order); the
// later a canvas draws the earlier it is hit. A canvas below another canvas is part
// of that canvas's tree.
//
// Canvas editor field: "m_sortingOrder".
// CanvasScaler editor fields: "m_uiScaleMode" ("ConstantPixelSize" |
// "ScaleWithScreenSize"), "m_scaleFactor", "m_referenceResolution" ([w, h]),
// "m_matchWidthOrHeight" (0 to 1).
#include "platform/core/component.h"
#include "platform/core/field_table.h"
#include "platform/core/vector.h"

namespace engine {

class Canvas : public Component {
public:
    static void DescribeFields(FieldTable<Canvas>& t) { t.Field("m_sortingOrder", &Canvas::m_sortingOrder); }

    int sortingOrder() const { return m_sortingOrder; }
    void SetSortingOrder(int order) { m_sortingOrder = order; }

    // Pixels per canvas unit for the current screen (engine::Screen).
    float scaleFactor() const;
    // The canvas's size in canvas units: the screen divided by the scale factor.
    Vector2 size() const;
    // A screen point (pixels from the bottom-left corner, as the input system and
    // Camera::WorldToScreenPoint give them) in canvas units from the canvas's centre:
    // the local position that puts an element anchored at the centre over that point.
    Vector2 ScreenToCanvasPoint(Vector2 screenPoint) const;
    Vector2 CanvasToScreenPoint(Vector2 canvasPoint) const;
    // The top canvas above an object, or null when it is not under one.
    static Canvas* RootOf(const GameObject& object);

protected:
    void Awake() override;

private:
    int m_sortingOrder = 0;
};

enum class CanvasScaleMode { ConstantPixelSize, ScaleWithScreenSize };

template <>
struct EnumNames<CanvasScaleMode> {
    static constexpr bool defined = true;
    static constexpr std::pair<CanvasScaleMode, const char*> values[] = {
        {CanvasScaleMode::ConstantPixelSize, "ConstantPixelSize"},
        {CanvasScaleMode::ScaleWithScreenSize, "ScaleWithScreenSize"},
    };
};

// How a screen of another shape than the reference resolution is matched:
// a blend of its width and height ratios, or the whole reference area kept on
// screen (Expand: the canvas grows along the longer side), or the screen kept
// inside the reference area (Shrink).
enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

template <>
struct EnumNames<ScreenMatchMode> {
    static constexpr bool defined = true;
    static constexpr std::pair<ScreenMatchMode, const char*> values[] = {
        {ScreenMatchMode::MatchWidthOrHeight, "MatchWidthOrHeight"},
        {ScreenMatchMode::Expand, "Expand"},
        {ScreenMatchMode::Shrink, "Shrink"},
    };
};

class CanvasScaler : public Component {
public:
    static void DescribeFields(FieldTable<CanvasScaler>& t) {
        t.Field("m_uiScaleMode", &CanvasScaler::m_uiScaleMode)
            .Field("m_scaleFactor", &CanvasScaler::m_scaleFactor)
            .Field("m_referenceResolution", &CanvasScaler::m_referenceResolution)
            .Field("m_matchWidthOrHeight", &CanvasScaler::m_matchWidthOrHeight)
            .Field("m_screenMatchMode", &CanvasScaler::m_screenMatchMode);
    }

    CanvasScaleMode uiScaleMode() const { return m_uiScaleMode; }
    void SetUiScaleMode(CanvasScaleMode mode) { m_uiScaleMode = mode; }
    float constantScaleFactor() const { return m_scaleFactor; }
    void SetConstantScaleFactor(float factor) { m_scaleFactor = factor; }
    Vector2 referenceResolution() const { return m_referenceResolution; }
    void SetReferenceResolution(Vector2 resolution) { m_referenceResolution = resolution; }
    float matchWidthOrHeight() const { return m_matchWidthOrHeight; }
    void SetMatchWidthOrHeight(float match) { m_matchWidthOrHeight = match; }
    ScreenMatchMode screenMatchMode() const { return m_screenMatchMode; }
    void SetScreenMatchMode(ScreenMatchMode mode) { m_screenMatchMode = mode; }

    // Pixels per canvas unit on a screen of this size; never zero or negative.
    float ScaleFactorFor(Vector2 screenSize) const;

private:
    CanvasScaleMode m_uiScaleMode = CanvasScaleMode::ScaleWithScreenSize;
    float m_scaleFactor = 1.0f;
    Vector2 m_referenceResolution{1080.0f, 1920.0f};
    float m_matchWidthOrHeight = 0.5f;
    ScreenMatchMode m_screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
};

}  // namespace engine
