/*
 * Supplies the world's current frame time to the explicit-step overload.
 */
#include "util/recorders/speed_recorder.h"

#include "platform/core/world.h"

namespace ZBGameplay {

void SpeedRecorder::RecordSpeed(float speed) { RecordSpeed(speed, world().time().DeltaTime()); }

}  // namespace ZBGameplay
