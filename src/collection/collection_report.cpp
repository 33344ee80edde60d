/*
 * Adds the state of the crowd's outfits and of the collection inventories to the run report. One
 * contributor callback is registered, and it reads the flock and the managers when the report is
 * written, so the values are those of that moment. Outfits come from a walk over the flock's
 * pawns, while the inventory figures come straight from each manager that exists.
 */
#include "collection/collection_report.h"

#include "collection/cosmetics/cosmetic_manager.h"
#include "collection/customisation/object_customisation_manager.h"
#include "collection/outfit/crowd_outfitter.h"
#include "crowd/flock/flock_manager.h"
#include "crowd/pawn/flock_agent_pawn.h"
#include "platform/core/game_object.h"
#include "platform/core/run_report.h"

namespace {

// An inventory that was never configured leaves no entry at all, rather than an entry full of
// zeros.
void WriteInventory(engine::ReportWriter& section, const ItemInventory& inventory) {
    if (!inventory.configured()) return;
    engine::ReportWriter& entry = section.Object(inventory.inventoryId());
    entry.Set("unlocked", inventory.NumberOfItemsUnlocked());
    entry.Set("equipped", inventory.NumberOfItemsEquipped());
    entry.Set("skipped", inventory.NumberOfCosmeticsSkipped());
    entry.Set("seen", inventory.GetSeenItemsCount());
    entry.Set("equipped_ids", inventory.GetEquippedItems());
}

// What the crowd on the floor wears: the pawns dressed, the hats on heads (and which),
// and what the leader carries.
void WriteOutfits(engine::ReportWriter& writer) {
    // Without a flock the "outfits" object is left out. With a flock but no dressed pawns it is
    // written with zero counts and empty strings.
    const FlockManager* flock = FlockManager::Instance();
    if (!flock) return;
    int dressed = 0;
    int hats = 0;
    std::string hatId;
    std::string carried;
    for (const auto& handle : flock->pawns()) {
        const FlockAgentPawn* pawn = handle.get();
        const PawnOutfit* outfit = pawn ? pawn->GetComponent<PawnOutfit>() : nullptr;
        if (!outfit) continue;
        ++dressed;
        if (outfit->m_hat.get()) {
            ++hats;
            // Each hat overwrites the last, so the report names one hat while counting all. Pawns
            // wearing a, a and b give hats_worn 3 and hat b.
            hatId = outfit->m_hatId;
        }
        if (engine::GameObject* cart = outfit->m_carried.get()) {
            for (engine::Transform* variant : cart->transform().children()) {
                // Only active children count as carried, and a later active one replaces an
                // earlier one.
                if (variant->gameObject().activeSelf()) carried = variant->gameObject().name();
            }
        }
    }
    engine::ReportWriter& outfits = writer.Object("outfits");
    outfits.Set("pawns_dressed", dressed);
    outfits.Set("hats_worn", hats);
    outfits.Set("hat", hatId);
    outfits.Set("leader_carries", carried);
}

}  // namespace

void RegisterCollectionReport() {
    // A second call would add the contributor again and write the sections twice.
    static bool registered = false;
    if (registered) return;
    registered = true;
    engine::RunReport::AddContributor([](engine::ReportWriter& writer) {
        const bool customisation = ObjectCustomisationManager::Exist();
        const bool cosmetics = CosmeticManager::Exist();
        WriteOutfits(writer);
        // Outfits are written before this exit, so they appear even when neither manager exists.
        if (!customisation && !cosmetics) return;
        engine::ReportWriter& section = writer.Object("collection");
        // The progress rewards hand out the customisation items, so they share its inventory.
        if (customisation) WriteInventory(section, ObjectCustomisationManager::Instance()->inventory());
        if (cosmetics) WriteInventory(section, CosmeticManager::Instance()->inventory());
    });
}
