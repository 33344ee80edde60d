#include "util/recorders/movement_recorder.h"

#include "platform/core/transform.h"
#include "platform/core/world.h"

namespace ZBGameplay {

void MovementRecorder::OnEnable() {
    BucketedSpeedRecorder::OnEnable();
    // Movement while disabled (a teleport, a pool hand-out) is not movement.
    m_lastPosition = transform().position();
}

void MovementRecorder::Update() {
    const engine::Vector3 position = transform().position();
    RecordDistance(engine::Vector3::Distance(position, m_lastPosition), world().time().deltaTime);
    m_lastPosition = position;
}

}  // namespace ZBGameplay
