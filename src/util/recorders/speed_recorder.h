#pragma once
// Keeps the last minute of a speed its owner reports once per frame (the crowd pawn
// reports the length of its target velocity), so callers can ask how fast the owner
// has been trying to go lately.
#include "util/recorders/bucketed_speed_recorder.h"

namespace ZBGameplay {

class SpeedRecorder : public BucketedSpeedRecorder {
public:
    // No tuning: the whole history is run-time state.
    static void DescribeFields(engine::FieldTable<SpeedRecorder>&) {}

    // One frame at `speed` world units per second, over the current frame time.
    void RecordSpeed(float speed);
    // The same over an explicit time step, for owners that step themselves.
    void RecordSpeed(float speed, float deltaTime) {
        deltaTime = UsableTimeStep(deltaTime);
        RecordDistance(speed * deltaTime, deltaTime);
    }
};

}  // namespace ZBGameplay
