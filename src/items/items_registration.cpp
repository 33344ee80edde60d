/*
 * Ties the item component types to the names they are registered under, then adds the items
 * section to the run report.
 */
#include "items/items_registration.h"

#include "items/cash_pile_controller.h"
#include "items/coin.h"
#include "items/delivery_zone.h"
#include "items/extended_delivery_zone.h"
#include "items/items_report.h"
#include "items/pickup_manager.h"
#include "items/pickupable.h"
#include "items/special_item.h"
#include "platform/core/component_registry.h"

void RegisterItemsComponents() {
    auto& registry = engine::ComponentRegistry::Get();
    registry.Register<Pickupable>("Pickupable");
    registry.Register<PickupManager>("PickupManager");
    registry.Register<SpecialItem>("SpecialItem");
    registry.Register<DeliveryZone>("DeliveryZone");
    registry.Register<ExtendedDeliveryZone>("ExtendedDeliveryZone");
    registry.Register<Coin>("Coin");
    registry.Register<CashPileController>("CashPileController");
    // This call keeps its own once-only flag, so running the registration again does not add a
    // second report section.
    RegisterItemsReport();
}
