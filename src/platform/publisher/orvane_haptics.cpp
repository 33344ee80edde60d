/*
 * Forwards haptic calls to the single HapticsManager, creating it on first use. Manager() looks
 * the instance up on each call, so no pointer is cached here, and it may return null, for example
 * without a world. The other methods test for that and fall back to doing nothing, to false or to
 * a stored value.
 */
#include "platform/publisher/orvane_haptics.h"

#include "platform/core/scene_manager.h"
#include "platform/core/world.h"

namespace engine {

OrvaneHaptics& Orvane::Haptics() {
    static OrvaneHaptics haptics;
    return haptics;
}

ZBHaptics::HapticsManager* OrvaneHaptics::Manager() {
    if (ZBHaptics::HapticsManager::Exist()) return ZBHaptics::HapticsManager::Instance();
    World* world = World::Current();
    if (!world) return nullptr;
    GameObject* go = world->CreateGameObject("HapticsManager", &world->scenes().PersistentScene());
    go->AddComponent<ZBHaptics::HapticsManager>();
    // Awake registered it unless the world builds objects with awakening held back.
    return ZBHaptics::HapticsManager::Instance();
}

void OrvaneHaptics::Trigger(ZBHaptics::HapticType type) {
    if (auto* m = Manager()) m->Trigger(type);
}

void OrvaneHaptics::TriggerBurst(int amount, float timeBetween, ZBHaptics::HapticType type, bool useRealTime,
                                 std::function<void()> onComplete) {
    if (auto* m = Manager()) {
        m->TriggerBurst(amount, timeBetween, type, useRealTime, std::move(onComplete));
    } else if (onComplete) {
        // No burst will run, so completion is reported at once and a waiting caller is not left
        // hanging.
        onComplete();
    }
}

bool OrvaneHaptics::GetSupported() {
    auto* m = Manager();
    return m && m->Supported();
}

bool OrvaneHaptics::GetEnabled() {
    auto* m = Manager();
    // Without a manager the stored setting is read directly; one never written counts as on.
    return m ? m->Enabled() : Orvane::Core().GetBool(ZBHaptics::HapticsManager::HAPTIC_ENABLED_KEY, true);
}

void OrvaneHaptics::SetEnabled(bool enabled) {
    if (auto* m = Manager()) m->SetEnabled(enabled);
}

}  // namespace engine
