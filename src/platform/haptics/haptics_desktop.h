#pragma once
// Pulses on the desktop go to a rumble device (SDL haptic or game controller).
// Supported only on a machine with more than 1023 MB of memory, as on phones, and
// only when a rumble device is there. The type picks the pulse's strength and length.
#include <cstdint>
#include <functional>

#include "platform/haptics/haptics_base.h"

namespace ZBHaptics {

class HapticsDesktop final : public HapticsBase {
public:
    static constexpr int MIN_MEMORY_MB = 1024;

    struct Device {
        std::function<bool()> available;
        std::function<void(float strength, uint32_t milliseconds)> pulse;
    };

    // The machine's memory and its vibration device.
    HapticsDesktop();
    HapticsDesktop(int systemMemoryMB, Device device);

    bool IsSupported() override;
    void Trigger(HapticsManager::HapticType type) override;

    struct Pulse {
        float strength;
        uint32_t milliseconds;
    };
    static Pulse PulseFor(HapticsManager::HapticType type);

private:
    int m_systemMemoryMB;
    Device m_device;
};

}  // namespace ZBHaptics
