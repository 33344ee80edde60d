/*
 * Decides whether a haptic pulse is played and passes it to the platform object that Initialise
 * makes. Single pulses, bursts and the per-frame click check all depend on the player's setting,
 * which is read anew each time. Until Initialise has run there is no platform object, and Trigger
 * does nothing.
 */
#include "platform/haptics/haptics_manager.h"

#include "platform/audio/ui_interaction.h"
#include "platform/core/game_object.h"
#include "platform/core/random.h"
#include "platform/haptics/haptics_base.h"
#include "platform/haptics/haptics_desktop.h"
#include "platform/publisher/orvane.h"
#include "platform/publisher/orvane_haptics.h"

namespace ZBHaptics {
namespace {
// A function-local static is built on first use, so a factory can be set before any manager
// exists. It affects only later calls of Initialise.
HapticsManager::PlatformFactory& Factory() {
    static HapticsManager::PlatformFactory factory;
    return factory;
}
}  // namespace

// Defined here, where HapticsBase is complete, because the unique_ptr member must be able to
// delete it.
HapticsManager::HapticsManager() = default;
HapticsManager::~HapticsManager() = default;

void HapticsManager::SetPlatformFactory(PlatformFactory factory) { Factory() = std::move(factory); }

void HapticsManager::Initialise() {
    m_haptics = Factory() ? Factory()() : std::make_unique<HapticsDesktop>();
    m_supported = m_haptics && m_haptics->IsSupported();
}

bool HapticsManager::Enabled() const { return engine::Orvane::Core().GetBool(HAPTIC_ENABLED_KEY, true); }

void HapticsManager::SetEnabled(bool enabled) {
    engine::Orvane::Core().SetBool(HAPTIC_ENABLED_KEY, enabled);
    engine::Orvane::Analytics().AddEvent(
        engine::PlayerInteractionSchema("Haptics", engine::PlayerInteractionSchema::Action::TOGGLED, enabled));
}

void HapticsManager::Trigger(HapticType type) {
    if (m_haptics && m_supported && Enabled()) m_haptics->Trigger(type);
}

void HapticsManager::TriggerBurst(int amount, float timeBetween, HapticType type, bool useRealTime,
                                  std::function<void()> onComplete) {
    StartTask(BurstTask(amount, timeBetween, type, useRealTime, std::move(onComplete), world().random().NextU64()));
}

// Parameters are taken by value because the coroutine outlives the caller's arguments across its
// waits. With timeBetween 0.1 and random values 0.5 and 0.2, the waits are 0.05 and 0.02 seconds.
// The last pulse is also followed by a wait before onComplete; an amount of 0 or less goes
// straight to onComplete.
engine::TimedTask HapticsManager::BurstTask(int amount, float timeBetween, HapticType type, bool useRealTime,
                                            std::function<void()> onComplete, uint64_t seed) {
    engine::Random random(seed);
    for (int i = 0; i < amount; ++i) {
        Trigger(type);
        const float wait = timeBetween * random.value();
        if (useRealTime) {
            co_await engine::WaitForSecondsRealtime(wait);
        } else {
            co_await engine::WaitForSeconds(wait);
        }
    }
    if (onComplete) onComplete();
}

void HapticsManager::Update() {
    if (!Enabled()) return;
    engine::GameObject* clicked = engine::UiInteraction::SelectableClickedThisFrame();
    if (!clicked || clicked->CompareTag(DONT_TRIGGER_HAPTIC_TAG)) return;
    engine::Orvane::Haptics().Trigger(HapticType::SELECTION);
}

}  // namespace ZBHaptics
