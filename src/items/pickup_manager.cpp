#include "items/pickup_manager.h"

#include "flow/gameplay_events.h"
#include "items/pickupable.h"

PickupManager::~PickupManager() { Subscribe(false); }

void PickupManager::Subscribe(bool on) {
    if (on == m_subscribed) return;
    const auto handler = BasicDelegate::Bind<&PickupManager::OnLevelLoaded>(this);
    if (on) {
        GameplayEvents::Leveloaded.Subscribe(handler);
    } else {
        GameplayEvents::Leveloaded.Unsubscribe(handler);
    }
    m_subscribed = on;
}

void PickupManager::Init() { Subscribe(true); }

void PickupManager::OnDestroy() { Subscribe(false); }

void PickupManager::OnLevelLoaded() { m_pickedItemCount = 0; }

void PickupManager::RegisterPickupable(Pickupable* pickupable) { m_pickupables.emplace_back(pickupable); }

void PickupManager::PickuablePicked(Pickupable* pickupable) {
    ++m_pickedItemCount;
    GameplayEvents::SendItemPickedEvent(pickupable);
    if (m_pickedItemCount >= NumActivePickupables()) GameplayEvents::SendAllItemsPickedEvent();
}

void PickupManager::AddPickupableValue(Pickupable*) { ++m_levelTotalValue; }

void PickupManager::Reset() {
    m_levelTotalValue = 0;
    m_pickupables.clear();
}
