/*
 * Turns a haptic type into a strength and a length and hands them to a pair of callbacks, which by
 * default lead to engine::Vibration.
 */
#include "platform/haptics/haptics_desktop.h"

#include "platform/device/system_memory.h"
#include "platform/device/vibration.h"

namespace ZBHaptics {

HapticsDesktop::HapticsDesktop()
    : HapticsDesktop(engine::Device::SystemMemorySizeMB(),
                     Device{[] { return engine::Vibration::Available(); },
                            [](float s, uint32_t ms) { engine::Vibration::Pulse(s, ms); }}) {}

HapticsDesktop::HapticsDesktop(int systemMemoryMB, Device device)
    : m_systemMemoryMB(systemMemoryMB), m_device(std::move(device)) {}

bool HapticsDesktop::IsSupported() {
    // The memory test comes first, so a machine below the limit never calls the device callback,
    // which by default would open hardware. 1023 fails, 1024 goes on.
    if (m_systemMemoryMB < MIN_MEMORY_MB) return false;
    return m_device.available && m_device.available();
}

HapticsDesktop::Pulse HapticsDesktop::PulseFor(HapticsManager::HapticType type) {
    using T = HapticsManager::HapticType;
    switch (type) {
        case T::SELECTION: return {0.25f, 15};
        case T::LIGHT: return {0.35f, 25};
        case T::MEDIUM: return {0.6f, 40};
        case T::HEAVY: return {1.0f, 60};
        case T::NOTIFICATION: return {0.5f, 80};
        case T::SUCCESS: return {0.7f, 90};
        case T::WARNING: return {0.8f, 120};
        case T::FAIL: return {1.0f, 160};
    }
    // Reached only by a value outside the enum, such as one cast from an integer.
    return {0.5f, 40};
}

// Checks only that a callback is set; support is tested by HapticsManager before it calls this.
void HapticsDesktop::Trigger(HapticsManager::HapticType type) {
    if (!m_device.pulse) return;
    Pulse p = PulseFor(type);
    m_device.pulse(p.strength, p.milliseconds);
}

}  // namespace ZBHaptics
