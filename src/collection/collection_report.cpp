#include "collection/collection_report.h"

#include "collection/cosmetics/cosmetic_manager.h"
#include "collection/customisation/object_customisation_manager.h"
#include "platform/core/run_report.h"

namespace {

void WriteInventory(engine::ReportWriter& section, const ItemInventory& inventory) {
    if (!inventory.configured()) return;
    engine::ReportWriter& entry = section.Object(inventory.inventoryId());
    entry.Set("unlocked", inventory.NumberOfItemsUnlocked());
    entry.Set("equipped", inventory.NumberOfItemsEquipped());
    entry.Set("skipped", inventory.NumberOfCosmeticsSkipped());
    entry.Set("seen", inventory.GetSeenItemsCount());
    entry.Set("equipped_ids", inventory.GetEquippedItems());
}

}  // namespace

void RegisterCollectionReport() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    engine::RunReport::AddContributor([](engine::ReportWriter& writer) {
        const bool customisation = ObjectCustomisationManager::Exist();
        const bool cosmetics = CosmeticManager::Exist();
        if (!customisation && !cosmetics) return;
        engine::ReportWriter& section = writer.Object("collection");
        // The progress rewards hand out the customisation items, so they share its inventory.
        if (customisation) WriteInventory(section, ObjectCustomisationManager::Instance()->inventory());
        if (cosmetics) WriteInventory(section, CosmeticManager::Instance()->inventory());
    });
}
