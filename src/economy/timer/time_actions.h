#pragma once
// Turns the timer red and back, for timed actions and buttons bound in assets.
#include "platform/core/component.h"

namespace ZBGameplay {

class TimeActions : public engine::Component {
public:
    static constexpr const char* ANIM_TIMEWIDGET = "Timewidget";
    static constexpr const char* ANIM_IDLE = "Idle";

    void PlayRedAnim();
    void StopRedAnim();
};

}  // namespace ZBGameplay
