/*
 * Turns a disc and moves the objects standing on its rim to a special layer. The trigger callbacks
 * keep m_riders, one entry per object with the layer it arrived with, while FixedUpdate turns the
 * body and picks each rider's layer from its distance to the centre. Leaving the trigger,
 * disabling and destroying put the saved layers back, so a live object's layer must be restored
 * before its entry is erased.
 */
#include "items/props/circle_conveyor.h"

#include <algorithm>
#include <cmath>

#include "flow/config/config_params.h"
#include "platform/core/project_settings.h"
#include "platform/core/quaternion.h"
#include "platform/core/world.h"
#include "platform/device/system_memory.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"

namespace {
// A collider's friction without a grippy surface material.
constexpr float kPlainFriction = 0.6f;
}  // namespace

void CircleConveyor::DescribeFields(engine::FieldTable<CircleConveyor>& t) {
    t.Field("m_rotationSpeed", &CircleConveyor::m_rotationSpeed)
        .Field("m_stickySurface", &CircleConveyor::m_stickySurface);
}

void CircleConveyor::Start() {
    m_rigidBody = GetComponent<engine::Rigidbody>();
    m_triggerCollider = GetComponent<engine::CapsuleCollider>();
    m_rotationEuler = {0.0f, m_rotationSpeed, 0.0f};
    m_innerRadiusDistance = transform().localScale().x * CONVEYOR_CENTER_RADIUS;
    m_circleConveyorLayer = engine::ProjectSettings::NameToLayer(CIRCULAR_CONVEYOR_LAYER);

    const ConfigParams* config = ConfigParams::Instance();
    const int memory = s_systemMemoryMB ? s_systemMemoryMB() : engine::Device::SystemMemorySizeMB();
    if (config && memory < config->controlPerformanceMemoryThreshold) {
        if (engine::GameObject* surface = m_stickySurface.get()) {
            if (auto* grip = surface->GetComponent<engine::Collider>()) grip->SetFriction(kPlainFriction);
        }
        SetEnabled(false);
    }
}

void CircleConveyor::FixedUpdate() {
    const float dt = world().time().DeltaTime();
    if (engine::Rigidbody* body = m_rigidBody.get()) {
        body->MoveRotation(body->rotation() * engine::Quaternion::Euler(m_rotationEuler * dt));
    }

    engine::CapsuleCollider* capsule = m_triggerCollider.get();
    if (!capsule || m_circleConveyorLayer < 0) return;
    const float scale = transform().localScale().x;
    // The trimmed 0.1 is in the capsule's own units and scales with it: radius 5 at scale 2 gives
    // (5 - 0.1) * 2 = 9.8.
    const float outer = (capsule->radius() - 0.1f) * scale;
    const engine::Vector3 centre = transform().position();
    // The loop below dereferences the handles untested, so riders whose object is gone must be
    // dropped first.
    std::erase_if(m_riders, [](const Rider& r) { return !r.object; });
    for (const Rider& rider : m_riders) {
        engine::GameObject& go = *rider.object;
        // Measured across the disc: a rider stands on top of it, above the centre.
        const engine::Vector3 p = go.transform().position();
        const float dx = p.x - centre.x, dz = p.z - centre.z;
        const float distance = std::sqrt(dx * dx + dz * dz);
        const bool onRim = distance > m_innerRadiusDistance && distance < outer;
        go.SetLayer(onRim ? m_circleConveyorLayer : rider.originalLayer);
    }
}

void CircleConveyor::OnTriggerEnter(engine::Collider& other) {
    engine::GameObject* go = &other.gameObject();
    auto it = std::find_if(m_riders.begin(), m_riders.end(), [go](const Rider& r) { return r.object == go; });
    if (it != m_riders.end()) {
        // An object with several colliders can enter once per collider. Its layer must not be read
        // again here, since it may already be the conveyor's.
        ++it->contacts;
        return;
    }
    m_riders.push_back({go, go->layer(), 1});
}

void CircleConveyor::OnTriggerExit(engine::Collider& other) {
    engine::GameObject* go = &other.gameObject();
    auto it = std::find_if(m_riders.begin(), m_riders.end(), [go](const Rider& r) { return r.object == go; });
    if (it == m_riders.end()) return;
    // Other colliders of the same object are still inside, so it stays a rider: with three inside,
    // only the third exit restores the layer.
    if (--it->contacts > 0) return;
    go->SetLayer(it->originalLayer);
    m_riders.erase(it);
}

void CircleConveyor::RestoreAll() {
    for (const Rider& rider : m_riders) {
        if (engine::GameObject* go = rider.object.get()) go->SetLayer(rider.originalLayer);
    }
    // Emptying the list makes a second call, such as OnDestroy after OnDisable, do nothing.
    m_riders.clear();
}

void CircleConveyor::OnDisable() { RestoreAll(); }
void CircleConveyor::OnDestroy() { RestoreAll(); }
