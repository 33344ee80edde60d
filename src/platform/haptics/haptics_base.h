#pragma once
// One platform's haptic pulses.
#include "platform/haptics/haptics_manager.h"

namespace ZBHaptics {

class HapticsBase {
public:
    virtual ~HapticsBase() = default;
    virtual bool IsSupported() = 0;
    virtual void Trigger(HapticsManager::HapticType type) = 0;
};

}  // namespace ZBHaptics
