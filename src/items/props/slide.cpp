/*
 * Tracks the rigidbodies touching the slide's trigger and accelerates them on each fixed step.
 * Entering also has a one-off effect on the character layer: the controller switches the camera
 * snap on, while a pawn falls over. Leaving or destroying the slide undoes the snap.
 */
#include "items/props/slide.h"

#include <algorithm>

#include "crowd/pawn/flock_agent_pawn.h"
#include "items/props/crowd_camera_snap.h"
#include "platform/core/project_settings.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"

void Slide::DescribeFields(engine::FieldTable<Slide>& t) { t.Field("m_slideSpeed", &Slide::m_slideSpeed); }

// Before the first tick: contacts can arrive in the fixed steps of the first frame.
void Slide::Awake() { m_characterReferenceLayer = engine::ProjectSettings::NameToLayer(CHARACTER_LAYER); }

void Slide::OnTriggerEnter(engine::Collider& other) {
    engine::GameObject& go = other.gameObject();
    if (m_characterReferenceLayer >= 0 && go.layer() == m_characterReferenceLayer) {
        if (go.CompareTag(CONTROLLER_TAG)) {
            m_controllerInside = true;
            SnapCrowdCamera(true);
        } else if (auto* pawn = go.GetComponentInParent<FlockAgentPawn>()) {
            pawn->FallOver();
        }
    }
    // Bodies are tracked whatever their layer or tag, so loose objects slide too; a collider
    // without a body is ignored.
    engine::Rigidbody* body = other.attachedRigidbody();
    if (!body) return;
    auto it = std::find_if(m_inside.begin(), m_inside.end(), [body](const Inside& i) { return i.body == body; });
    if (it != m_inside.end()) {
        // A body with two colliders enters twice and reaches 2 contacts. The first exit leaves 1,
        // so it is pushed until the last collider is out.
        ++it->contacts;
    } else {
        m_inside.push_back({body, 1});
    }
}

void Slide::OnTriggerExit(engine::Collider& other) {
    if (other.gameObject().CompareTag(CONTROLLER_TAG)) {
        m_controllerInside = false;
        SnapCrowdCamera(false);
    }
    engine::Rigidbody* body = other.attachedRigidbody();
    auto it = std::find_if(m_inside.begin(), m_inside.end(), [body](const Inside& i) { return i.body == body; });
    if (it != m_inside.end() && --it->contacts <= 0) m_inside.erase(it);
}

void Slide::FixedUpdate() {
    // Bodies destroyed inside must go first, because the loop below uses each handle without a
    // check.
    std::erase_if(m_inside, [](const Inside& i) { return !i.body; });
    const engine::Vector3 push = transform().forward() * m_slideSpeed;
    for (const Inside& i : m_inside) i.body->AddForce(push, engine::ForceMode::Acceleration);
}

void Slide::OnDestroy() {
    m_inside.clear();
    // A slide destroyed under the controller releases the camera here rather than waiting for an
    // exit.
    if (m_controllerInside) SnapCrowdCamera(false);
}
