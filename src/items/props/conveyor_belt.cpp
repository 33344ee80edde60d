/*
 * Moves bodies by contact: OnCollisionEnter decides by belt type whether a body joins
 * m_bodiesOnConveyor, FixedUpdate shifts the listed ones forward, and OnCollisionExit takes them
 * off. For a travelator, Update also scrolls the texture through m_newTexOffset, and
 * m_controllerRiding remembers that the camera snap still has to be released.
 */
#include "items/props/conveyor_belt.h"

#include <algorithm>

#include "items/props/crowd_camera_snap.h"
#include "platform/core/project_settings.h"
#include "platform/core/world.h"
#include "platform/physics/collider.h"
#include "platform/physics/collision.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/mesh_renderer.h"

void ConveyorBelt::DescribeFields(engine::FieldTable<ConveyorBelt>& t) {
    t.Field("m_conveyorSpeed", &ConveyorBelt::m_conveyorSpeed).Field("m_objectType", &ConveyorBelt::m_objectType);
}

// Before the first tick: contacts can arrive in the fixed steps of the first frame.
void ConveyorBelt::Awake() {
    m_characterRefLayer = engine::ProjectSettings::NameToLayer(CHARACTER_REFERENCE_LAYER);
    m_ragdollLayer = engine::ProjectSettings::NameToLayer(RAGDOLL_LAYER);
}

void ConveyorBelt::Start() {
    if (auto* renderer = GetComponent<engine::MeshRenderer>()) m_travelatorMaterial = renderer->material();
    m_collider = GetComponent<engine::Collider>();
}

void ConveyorBelt::Update() {
    if (m_objectType != ObjectType::TRAVELATOR || !m_travelatorMaterial) return;
    // Speed 10 lowers the offset by 5 per second. BeltStripes multiplies the offset by -2 to get
    // the distance travelled, so this half and that factor have to change together.
    m_newTexOffset.y -= m_conveyorSpeed * 0.5f * world().time().deltaTime;
    m_travelatorMaterial->SetMainTextureOffset(m_newTexOffset);
}

void ConveyorBelt::OnCollisionEnter(const engine::Collision& collision) {
    engine::GameObject* other = collision.gameObject;
    if (!other) return;
    if (m_objectType == ObjectType::TRAVELATOR) {
        if (other->CompareTag(CONTROLLER_TAG)) {
            m_controllerRiding = true;
            SnapCrowdCamera(true);
        }
        Carry(collision.rigidbody);
        return;
    }
    // Side contacts are walls of the belt, not its surface.
    if (collision.contactCount() > 0 && collision.GetContact(0).normal.x > 0.5f) return;
    const int layer = other->layer();
    // The layer fields start at -1, meaning no layer; requiring layer >= 0 keeps that value from
    // matching.
    if (layer >= 0 && (layer == m_ragdollLayer || layer == m_characterRefLayer)) return;
    Carry(collision.rigidbody);
}

void ConveyorBelt::OnCollisionExit(const engine::Collision& collision) {
    if (collision.gameObject && collision.gameObject->CompareTag(CONTROLLER_TAG)) {
        m_controllerRiding = false;
        SnapCrowdCamera(false);
    }
    if (!collision.rigidbody) return;
    auto it = std::find(m_bodiesOnConveyor.begin(), m_bodiesOnConveyor.end(), collision.rigidbody);
    // Each carried enter adds an entry and each exit removes one, so a body that entered twice is
    // still carried after its first exit.
    if (it != m_bodiesOnConveyor.end()) m_bodiesOnConveyor.erase(it);
}

void ConveyorBelt::Carry(engine::Rigidbody* body) {
    if (body) m_bodiesOnConveyor.emplace_back(body);
}

void ConveyorBelt::FixedUpdate() {
    // The loop below uses the handles untested, so those of destroyed bodies go first.
    std::erase_if(m_bodiesOnConveyor, [](const auto& h) { return !h; });
    // At speed 10 and a step of 0.02 s each body advances 0.2 units.
    const engine::Vector3 step = transform().forward() * (m_conveyorSpeed * world().time().DeltaTime());
    for (const auto& handle : m_bodiesOnConveyor) {
        engine::Rigidbody* body = handle.get();
        body->MovePosition(body->position() + step);
    }
}

// A belt removed under the player must not leave the camera snapped.
void ConveyorBelt::OnDestroy() {
    m_bodiesOnConveyor.clear();
    if (m_controllerRiding) SnapCrowdCamera(false);
}
