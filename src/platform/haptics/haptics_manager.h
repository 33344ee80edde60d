#pragma once
// Haptic pulses, gated by device support (decided once at start-up) and the
// player's "haptic_enabled" setting (read on every query). Every frame it also
// gives a SELECTION pulse when the primary pointer goes down on a selectable
// control, unless that control's object is tagged DONT_TRIGGER_HAPTIC_TAG.
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/core/singleton_component.h"
#include "platform/tasks/timed_task.h"

namespace ZBHaptics {

class HapticsBase;

class HapticsManager : public engine::SingletonComponent<HapticsManager> {
public:
    enum class HapticType {
        SELECTION = 0,
        LIGHT = 1,
        MEDIUM = 2,
        HEAVY = 3,
        NOTIFICATION = 4,
        SUCCESS = 5,
        WARNING = 6,
        FAIL = 7
    };

    static constexpr const char* HAPTIC_ENABLED_KEY = "haptic_enabled";
    static constexpr const char* DONT_TRIGGER_HAPTIC_TAG = "DontTriggerHaptic";

    HapticsManager();
    ~HapticsManager() override;

    // Makes the platform haptics and asks it once whether pulses are supported.
    void Initialise();
    bool Enabled() const;
    void SetEnabled(bool enabled);
    bool Supported() const { return m_supported; }
    void Trigger(HapticType type);
    // amount pulses, each followed by a wait of timeBetween * r (r uniform in [0, 1)),
    // in real or game time; then onComplete. Pulses still wait when haptics are off.
    void TriggerBurst(int amount = 15, float timeBetween = 0.1f, HapticType type = HapticType::MEDIUM,
                      bool useRealTime = false, std::function<void()> onComplete = {});

    // What Initialise makes; the default is the desktop vibration device. Tests put
    // their own in; an empty factory restores the default.
    using PlatformFactory = std::function<std::unique_ptr<HapticsBase>()>;
    static void SetPlatformFactory(PlatformFactory factory);
    HapticsBase* platform() const { return m_haptics.get(); }

protected:
    void Init() override { Initialise(); }
    void Update() override;

private:
    engine::TimedTask BurstTask(int amount, float timeBetween, HapticType type, bool useRealTime,
                                std::function<void()> onComplete, uint64_t seed);

    std::unique_ptr<HapticsBase> m_haptics;
    bool m_supported = false;
};

using HapticType = HapticsManager::HapticType;

}  // namespace ZBHaptics
