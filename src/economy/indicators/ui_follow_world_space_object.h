#pragma once
// Keeps a UI element over a world object: every tick the target's screen point,
// in the canvas's units from its centre, plus an offset, becomes the element's
// local position.
#include <functional>

#include "platform/core/component.h"
#include "platform/core/field_table.h"
#include "platform/core/object.h"
#include "platform/core/vector.h"
#include "platform/ui/canvas.h"

namespace engine {
class Transform;
}

class UIFollowWorldSpaceObject : public engine::Component {
public:
    static void DescribeFields(engine::FieldTable<UIFollowWorldSpaceObject>& t) {
        t.Field("m_followTarget", &UIFollowWorldSpaceObject::m_followTarget)
            .Field("m_canvas", &UIFollowWorldSpaceObject::m_canvas)
            .Field("m_follow", &UIFollowWorldSpaceObject::m_follow)
            .Field("m_offset", &UIFollowWorldSpaceObject::m_offset);
    }

    void SetTarget(engine::Transform* target);
    void SetCanvas(engine::Canvas* canvas) { m_canvas = canvas; }

    // Where an element with no canvas of its own looks for one on its first tick
    // (the screen stack's root canvas, wired at start-up). Without it, or when it
    // gives none, the canvas above the element is used.
    static void SetDefaultCanvasProvider(std::function<engine::Canvas*()> provider);

    // Puts the element over the target now.
    void Place();

    engine::Handle<engine::GameObject> m_followTarget;
    engine::Handle<engine::Canvas> m_canvas;
    bool m_follow = true;
    engine::Vector2 m_offset;

protected:
    void Start() override;
    void Update() override;
};
