#pragma once
// Shakes of a transform's local scale or local position: the value jumps around its
// starting point `vibrato` times per second, each jump up to `strength` away, in a
// direction that turns back on the last one within `randomness` degrees (0 shakes
// along one line, 180 anywhere), shrinking to nothing by the end with fadeOut. When
// the duration is over the starting value is written back exactly and
// finishedCallback runs. A destroyed target ends the shake silently.
//
// The jumps come from the world's seeded random source, so runs repeat.
#include <functional>

#include "platform/core/vector.h"
#include "platform/tasks/timed_task.h"

namespace engine {
class Transform;
}

namespace ZBGameplay {

struct ShakeSettings {
    float duration = 0.5f;
    float strength = 1.0f;
    int vibrato = 10;
    float randomness = 90.0f;
    bool fadeOut = true;
};

class ShakeTween {
public:
    using Callback = std::function<void()>;
    static engine::TimedTask ShakeScale(engine::Transform* transform, ShakeSettings settings,
                                        Callback finishedCallback = {});
    static engine::TimedTask ShakePosition(engine::Transform* transform, ShakeSettings settings,
                                           Callback finishedCallback = {});

    // The offset of jump `index` of `count`, turning back on `previous`; exposed for tests.
    static engine::Vector3 NextOffset(engine::Vector3 previous, int index, int count, const ShakeSettings& settings,
                                      float randomA, float randomB);
};

}  // namespace ZBGameplay
