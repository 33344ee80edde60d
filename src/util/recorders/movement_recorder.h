#pragma once
// Measures how far its own object moves each frame (in all three axes), so callers
// can ask whether something has actually been moving lately.
#include "platform/core/vector.h"
#include "util/recorders/bucketed_speed_recorder.h"

namespace ZBGameplay {

class MovementRecorder : public BucketedSpeedRecorder {
public:
    // No tuning: the whole history is run-time state.
    static void DescribeFields(engine::FieldTable<MovementRecorder>&) {}

    engine::Vector3 LastPosition() const { return m_lastPosition; }

protected:
    void OnEnable() override;
    void Update() override;

private:
    engine::Vector3 m_lastPosition;
};

}  // namespace ZBGameplay
