#pragma once
// The real camera: a perspective view from its object's transform (looking along
// the object's +Z, +Y up) into a rectangle of the screen. Follow rigs and fitting
// helpers move its transform and write its field of view and viewport; the
// renderer reads them every frame.
//
// Coordinates used below:
//  - viewport: x, y from 0 to 1 across the camera's own rectangle, from its bottom
//    left corner; z is the distance in front of the camera in world units.
//  - screen: pixels of the whole surface (engine::Screen), from its bottom left
//    corner (y up); z as for the viewport.
//
// Editor fields: "m_fieldOfView" (vertical, degrees), "m_nearClipPlane",
// "m_farClipPlane", "m_rect" {"x", "y", "width", "height"} (fractions of the screen,
// from the bottom left), "m_backgroundColor" ([r, g, b, a] or "#RRGGBB"),
// "m_clearFlags" ("SolidColor" | "DepthOnly" | "Nothing"), "m_depth" (cameras draw
// from low to high depth).
#include <cstddef>

#include "platform/core/color.h"
#include "platform/core/component.h"
#include "platform/core/field_table.h"
#include "platform/core/vector.h"
#include "platform/render/render_list.h"

namespace engine {

// A rectangle in fractions of the screen, from its bottom left corner.
struct ViewportRect {
    float x = 0.0f, y = 0.0f, width = 1.0f, height = 1.0f;

    constexpr bool operator==(const ViewportRect&) const = default;
    static void DescribeFields(FieldTable<ViewportRect>& t) {
        t.Field("x", &ViewportRect::x)
            .Field("y", &ViewportRect::y)
            .Field("width", &ViewportRect::width)
            .Field("height", &ViewportRect::height);
    }
};

enum class CameraClearFlags { SolidColor, DepthOnly, Nothing };

template <>
struct EnumNames<CameraClearFlags> {
    static constexpr bool defined = true;
    static constexpr std::pair<CameraClearFlags, const char*> values[] = {
        {CameraClearFlags::SolidColor, "SolidColor"},
        {CameraClearFlags::DepthOnly, "DepthOnly"},
        {CameraClearFlags::Nothing, "Nothing"},
    };
};

class Camera : public Component {
public:
    static constexpr const char* kMainCameraTag = "MainCamera";

    Camera() { RenderList<Camera>::Add(this); }
    ~Camera() override { RenderList<Camera>::Remove(this); }
    Camera(const Camera&) = delete;
    Camera& operator=(const Camera&) = delete;

    static void DescribeFields(FieldTable<Camera>& t) {
        t.Field("m_fieldOfView", &Camera::m_fieldOfView)
            .Field("m_nearClipPlane", &Camera::m_nearClipPlane)
            .Field("m_farClipPlane", &Camera::m_farClipPlane)
            .Field("m_rect", &Camera::m_rect)
            .Field("m_backgroundColor", &Camera::m_backgroundColor)
            .Field("m_clearFlags", &Camera::m_clearFlags)
            .Field("m_depth", &Camera::m_depth);
    }

    // The camera tagged "MainCamera" that is active and enabled, else the first
    // active and enabled camera of the current world; null when there is none.
    static Camera* main();

    // Vertical field of view in degrees. Any value is kept as written (tweens
    // overshoot); drawing limits it to a usable range.
    float fieldOfView() const { return m_fieldOfView; }
    void SetFieldOfView(float degrees) { m_fieldOfView = degrees; }
    float nearClipPlane() const { return m_nearClipPlane; }
    void SetNearClipPlane(float distance) { m_nearClipPlane = distance; }
    float farClipPlane() const { return m_farClipPlane; }
    void SetFarClipPlane(float distance) { m_farClipPlane = distance; }

    // The part of the screen drawn into, in fractions of the screen.
    ViewportRect rect() const { return m_rect; }
    void SetRect(ViewportRect rect) { m_rect = rect; }
    // The same rectangle in pixels of the current screen size.
    ViewportRect pixelRect() const;
    int pixelWidth() const;
    int pixelHeight() const;
    // Width over height of the rectangle drawn into.
    float aspect() const;

    Color backgroundColor() const { return m_backgroundColor; }
    void SetBackgroundColor(Color color) { m_backgroundColor = color; }
    CameraClearFlags clearFlags() const { return m_clearFlags; }
    void SetClearFlags(CameraClearFlags flags) { m_clearFlags = flags; }
    float depth() const { return m_depth; }
    void SetDepth(float depth) { m_depth = depth; }

    // The field of view the projection actually uses: limited to 1..179 degrees.
    float EffectiveFieldOfView() const;

    // Mapping between the world and the camera's rectangle (see the top of the file).
    Vector3 WorldToViewportPoint(Vector3 world) const;
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    // Unit direction from the camera's position through a screen pixel.
    Vector3 ScreenPointToRayDirection(Vector2 screen) const;

    // Column-major 4x4 matrices for drawing, in GL's conventions (camera looks down
    // -Z in eye space, clip depth -1 to 1).
    void ViewMatrix(float out[16]) const;
    void ProjectionMatrix(float out[16]) const;

private:
    friend class RenderList<Camera>;
    size_t m_renderListIndex = 0;

    float m_fieldOfView = 60.0f;
    float m_nearClipPlane = 0.3f;
    float m_farClipPlane = 1000.0f;
    ViewportRect m_rect;
    Color m_backgroundColor{0.96f, 0.93f, 0.88f, 1.0f};
    CameraClearFlags m_clearFlags = CameraClearFlags::SolidColor;
    float m_depth = 0.0f;
};

}  // namespace engine
