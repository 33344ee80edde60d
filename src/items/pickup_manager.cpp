/*
 * Counts departing goods against the registered ones and announces progress through gameplay
 * events.
 */
#include "items/pickup_manager.h"

#include "flow/gameplay_events.h"
#include "items/pickupable.h"

PickupManager::~PickupManager() = default;

void PickupManager::Init() {
    // A filled set means the handler is already connected, so a repeated Init adds no second
    // subscription.
    if (!m_events.empty()) return;
    m_events += GameplayEvents::Leveloaded.Connect(BasicDelegate::Bind<&PickupManager::OnLevelLoaded>(this));
}

void PickupManager::OnDestroy() { m_events.reset(); }

void PickupManager::OnLevelLoaded() { m_pickedItemCount = 0; }

void PickupManager::RegisterPickupable(Pickupable* pickupable) { m_pickupables.emplace_back(pickupable); }

void PickupManager::PickuablePicked(Pickupable* pickupable) {
    ++m_pickedItemCount;
    GameplayEvents::SendItemPickedEvent(pickupable);
    if (m_pickedItemCount >= NumActivePickupables()) GameplayEvents::SendAllItemsPickedEvent();
}

void PickupManager::AddPickupableValue(Pickupable*) { ++m_levelTotalValue; }

// The picked count and the stage stats are left alone here; OnLevelLoaded zeroes the picked count.
void PickupManager::Reset() {
    m_levelTotalValue = 0;
    m_pickupables.clear();
}
