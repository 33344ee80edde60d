#pragma once
// A turntable: its body turns at m_rotationSpeed about the vertical and characters
// inside its capsule trigger, between the centre disc and the rim, ride it on the
// "CircularConveyor" layer; they get their own layer back when they move off the rim,
// leave the trigger, or the turntable goes away. On devices with little memory it is
// switched off and its surface loses its grip.
#include <functional>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/field_table.h"
#include "platform/core/game_object.h"
#include "platform/core/vector.h"

namespace engine {
class CapsuleCollider;
class Rigidbody;
}  // namespace engine

class CircleConveyor : public engine::Component {
public:
    static constexpr float CONVEYOR_CENTER_RADIUS = 1.5f;
    static constexpr const char* CIRCULAR_CONVEYOR_LAYER = "CircularConveyor";
    // Device memory in megabytes; the device's by default (tests override it).
    static inline std::function<int()> s_systemMemoryMB;

    static void DescribeFields(engine::FieldTable<CircleConveyor>& t);

    float innerRadiusDistance() const { return m_innerRadiusDistance; }
    size_t ridersTracked() const { return m_riders.size(); }

    float m_rotationSpeed = 30.0f;  // degrees per second
    engine::Handle<engine::GameObject> m_stickySurface;

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

protected:
    void Start() override;
    void FixedUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    struct Rider {
        engine::Handle<engine::GameObject> object;
        int originalLayer = 0;
        int contacts = 0;  // colliders of the object inside the trigger
    };
    void RestoreAll();

    engine::Handle<engine::Rigidbody> m_rigidBody;
    engine::Handle<engine::CapsuleCollider> m_triggerCollider;
    engine::Vector3 m_rotationEuler;
    float m_innerRadiusDistance = 0.0f;
    int m_circleConveyorLayer = -1;
    // The objects inside and their layers before riding: checked every physics step
    // in place of a per-contact stay callback.
    std::vector<Rider> m_riders;
};
