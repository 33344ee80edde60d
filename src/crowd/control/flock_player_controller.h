#pragma once
// Steers the crowd's leader with one finger: a drag anywhere on the screen is a
// floating stick (see leader_stick.h) whose direction, turned by the camera's
// heading, is where the leader goes and whose length past the dead zone is its
// throttle. The resulting velocity is leashed so the leader stays within 4 units of
// its nearest crowd pawn, then handed to the leader pawn as its target.
//
// The stick is tracked in every frame, but the leader is only moved from GameStarted
// until TimeOut and not while paused. A press the user interface claimed (a button)
// or one that selected the "banner_placeholder" object does not start a drag.
//
// Editor fields: "m_arrow" (the direction arrow, shown while the player may steer),
// "m_pawn" (the leader pawn).
#include "crowd/control/leader_stick.h"
#include "flow/events/subscription.h"
#include "platform/core/component.h"
#include "platform/core/field_table.h"
#include "platform/core/object.h"
#include "platform/core/vector.h"

namespace engine {
class Camera;
class InputSystem;
}  // namespace engine
class FlockAgentPawn;

class FlockPlayerController : public engine::Component {
public:
    static constexpr float DEAD_ZONE_RADIUS = leader_stick::DEAD_ZONE_RADIUS;
    static constexpr float MAX_RADIUS = leader_stick::MAX_RADIUS;
    static constexpr float DRAG_RADIUS = leader_stick::DRAG_RADIUS;
    static constexpr const char* BANNER_OBJECT_NAME = "banner_placeholder";

    static void DescribeFields(engine::FieldTable<FlockPlayerController>& t);

    bool canMove() const { return m_canMove; }
    bool isTimeOut() const { return m_isTimeOut; }
    bool pressing() const { return m_pressing; }
    engine::Vector3 downPos() const { return m_downPos; }
    // This frame's ground direction of the stick (length = throttle).
    engine::Vector3 direction() const { return m_direction; }
    float speed() const { return m_speed; }

    engine::Handle<engine::GameObject> m_arrow;
    engine::Handle<FlockAgentPawn> m_pawn;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void OnGameStarted();
    void OnTimeOut();
    void OnGamePaused(bool paused);
    void ShowArrow(bool show);
    bool PressBelongsToUi(const engine::InputSystem& input) const;
    void TrackStick(float yaw);
    void MoveLeader();

    float m_speed = 0.0f;
    bool m_canMove = false;
    engine::Handle<engine::Camera> m_camera;
    engine::Vector3 m_downPos;
    bool m_pressing = false;
    bool m_isTimeOut = false;
    engine::Vector3 m_direction;
    SubscriptionSet m_events;
};
