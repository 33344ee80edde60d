/*
 * Copies the pickup manager's counters into a plain struct and writes them out as one report
 * section. The callback measures when a report is written, not when it is registered, so the
 * numbers are those of that moment.
 */
#include "items/items_report.h"

#include "items/pickup_manager.h"
#include "platform/core/run_report.h"

ItemsReport ItemsReport::Measure(const PickupManager* manager) {
    ItemsReport r;
    // Without a manager the counters stay at zero, and Write still emits the full set of keys.
    if (!manager) return r;
    r.registered = manager->NumActivePickupables();
    r.grabbed = manager->stats().grabbed;
    r.delivered = manager->stats().landed;
    r.coinsSpawned = manager->stats().coinsSpawned;
    r.coinsCollected = manager->stats().coinsCollected;
    return r;
}

void ItemsReport::Write(engine::ReportWriter& writer) const {
    writer.Set("registered", registered);
    writer.Set("grabbed", grabbed);
    writer.Set("delivered", delivered);
    writer.Set("coins_spawned", coinsSpawned);
    writer.Set("coins_collected", coinsCollected);
}

void RegisterItemsReport() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    engine::RunReport::AddContributor([](engine::ReportWriter& writer) {
        const PickupManager* manager = PickupManager::Exist() ? PickupManager::Instance() : nullptr;
        ItemsReport::Measure(manager).Write(writer.Object("items"));
    });
}
