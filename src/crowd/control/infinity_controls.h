#pragma once
// Rigid-body steering straight from the primary pointer, without a touch area: the
// press point is the centre and, while held, the body is pushed along the direction
// from the centre to the finger (screen right is world +x, screen up world +z), and
// optionally turned to face it.
//
// Editor fields: "m_speed" (default 10), "m_rotationLerp" (fraction turned per physics
// step, default 0.5), "m_direction" ("NON_INVERT" = 1 | "INVERT" = -1), "m_setLookAt".
#include <utility>

#include "platform/core/component.h"
#include "platform/core/field_table.h"
#include "platform/core/object.h"
#include "platform/core/vector.h"

namespace engine {
class Camera;
class Rigidbody;
}  // namespace engine

namespace ZBGameplay {

enum class Direction : int { NON_INVERT = 1, INVERT = -1 };

}  // namespace ZBGameplay

template <>
struct engine::EnumNames<ZBGameplay::Direction> {
    static constexpr bool defined = true;
    static constexpr std::pair<ZBGameplay::Direction, const char*> values[] = {
        {ZBGameplay::Direction::NON_INVERT, "NON_INVERT"},
        {ZBGameplay::Direction::INVERT, "INVERT"},
    };
};

namespace ZBGameplay {

class InfinityControls : public engine::Component {
public:
    static void DescribeFields(engine::FieldTable<InfinityControls>& t) {
        t.Field("m_speed", &InfinityControls::m_speed)
            .Field("m_rotationLerp", &InfinityControls::m_rotationLerp)
            .Field("m_direction", &InfinityControls::m_direction)
            .Field("m_setLookAt", &InfinityControls::m_setLookAt);
    }

    engine::Vector3 GetMoveDirecrtion() const { return m_directionVec; }
    float GetSpeed() const { return m_speed; }

    float m_speed = 10.0f;
    float m_rotationLerp = 0.5f;
    Direction m_direction = Direction::NON_INVERT;
    bool m_setLookAt = false;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;

private:
    // The pointer in the camera's rectangle, 0 to 1 from its bottom-left corner (the
    // whole screen without a camera).
    engine::Vector3 PointerViewportPoint() const;

    engine::Handle<engine::Rigidbody> m_body;
    engine::Vector3 m_initialMousePress;
    engine::Vector3 m_directionVec;
    engine::Handle<engine::Camera> m_camera;
    bool m_tracking = false;
};

}  // namespace ZBGameplay
