#pragma once
// The registry of the goods that count for the level on the floor: items register as
// they start, and each one whose delivery flight starts is counted, raising ItemPicked
// and, once every registered item has been counted, AllItemsPicked (again on every
// later count). The count returns to 0 when a level is loaded.
//
// It also keeps what the run report shows of the stage: goods ever grabbed, landings
// in a bin, coins shot out and coins collected.
#include <cstdint>
#include <vector>

#include "flow/events/subscription.h"
#include "platform/core/field_table.h"
#include "platform/core/object.h"
#include "platform/core/singleton_component.h"

class Pickupable;

class PickupManager : public engine::SingletonComponent<PickupManager> {
public:
    static void DescribeFields(engine::FieldTable<PickupManager>&) {}

    ~PickupManager() override;

    void RegisterPickupable(Pickupable* pickupable);
    void PickuablePicked(Pickupable* pickupable);
    void AddPickupableValue(Pickupable* pickupable);
    int NumActivePickupables() const { return static_cast<int>(m_pickupables.size()); }
    int64_t LevelTotalValue() const { return m_levelTotalValue; }
    int pickedItemCount() const { return m_pickedItemCount; }
    void Reset();

    // What the stage's goods and coins have done so far.
    struct StageStats {
        int grabbed = 0;  // distinct items ever taken by a pawn
        int landed = 0;   // items that reached a bin
        int coinsSpawned = 0;
        int coinsCollected = 0;
    };
    StageStats& stats() { return m_stats; }
    const StageStats& stats() const { return m_stats; }

protected:
    void Init() override;
    void OnDestroy() override;

private:
    void OnLevelLoaded();

    std::vector<engine::Handle<Pickupable>> m_pickupables;
    int m_pickedItemCount = 0;
    int64_t m_levelTotalValue = 0;
    StageStats m_stats;
    SubscriptionSet m_events;
};
