#pragma once
// The publisher layer's haptics front: a thin front of the HapticsManager it owns,
// one per world, kept on a persistent object made on first use.
//
//   engine::Orvane::Haptics().Trigger(ZBHaptics::HapticType::SUCCESS);
#include <functional>

#include "platform/haptics/haptics_manager.h"
#include "platform/publisher/orvane.h"

namespace engine {

class OrvaneHaptics {
public:
    void Initialise() { Manager(); }
    // Null when there is no world to put it in.
    ZBHaptics::HapticsManager* Manager();

    void Trigger(ZBHaptics::HapticType type);
    void TriggerBurst(int amount = 15, float timeBetween = 0.1f,
                      ZBHaptics::HapticType type = ZBHaptics::HapticType::MEDIUM, bool useRealTime = false,
                      std::function<void()> onComplete = {});
    bool GetSupported();
    bool GetEnabled();
    void SetEnabled(bool enabled);
};

}  // namespace engine
