/*
 * Brings each pawn's worn objects in line with the equipped items, and the truck's colour with the
 * equipped paint. Two routes lead here: equip events re-dress the whole crowd, and LateUpdate
 * picks up pawns that have no PawnOutfit yet. Both end in Dress, which compares the equipped ids
 * with those remembered in PawnOutfit and rebuilds a hat or look only when something differs.
 * LookBuilder makes the objects and applies the tints. The truck last handled is kept in a handle,
 * so a new one can be noticed when new pawns arrive.
 */
#include "collection/outfit/crowd_outfitter.h"

#include <vector>

#include "collection/cosmetics/cosmetic_manager.h"
#include "collection/customisation/object_customisation_controller.h"
#include "collection/customisation/object_customisation_events.h"
#include "collection/customisation/object_customisation_manager.h"
#include "collection/outfit/look_builder.h"
#include "crowd/flock/flock_manager.h"
#include "crowd/pawn/flock_agent_pawn.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/render/mesh_renderer.h"

namespace {

// Searches depth first and returns the first match: a child is tested, then everything below it,
// then its next sibling. The root itself isn't tested.
engine::GameObject* FindDescendant(engine::Transform& root, const std::string& name) {
    for (engine::Transform* child : root.children()) {
        if (child->gameObject().name() == name) return &child->gameObject();
        if (engine::GameObject* deeper = FindDescendant(*child, name)) return deeper;
    }
    return nullptr;
}

// The object may already be gone, for instance with its parent, so the handle is resolved first;
// it ends up empty either way.
void DestroyIfAny(engine::Handle<engine::GameObject>& handle) {
    if (engine::GameObject* object = handle.get()) object->world().Destroy(object);
    handle = {};
}

// The top of an object's own mesh, in its local space.
float MeshTop(const engine::GameObject& object) {
    // With a centre at y 0.5 and a height of 2 the top is 0.5 + 1 = 1.5. Without a renderer it is
    // 0, which puts a hat at the object's origin.
    const auto* renderer = object.GetComponent<engine::MeshRenderer>();
    return renderer ? renderer->center().y + renderer->size().y * 0.5f : 0.0f;
}

}  // namespace

void CrowdOutfitter::DescribeFields(engine::FieldTable<CrowdOutfitter>& t) {
    t.Field("m_hatCategory", &CrowdOutfitter::m_hatCategory)
        .Field("m_shirtCategory", &CrowdOutfitter::m_shirtCategory)
        .Field("m_cartCategory", &CrowdOutfitter::m_cartCategory)
        .Field("m_paintCategory", &CrowdOutfitter::m_paintCategory)
        .Field("m_truckPaintMaterials", &CrowdOutfitter::m_truckPaintMaterials);
}

void CrowdOutfitter::Awake() {
    m_events += ObjectCustomisationEvents::ItemEquipped.Connect(
        CustomisationItemDelegate::Bind<&CrowdOutfitter::OnCustomisationEquipped>(this));
    m_events +=
        ItemInventory::ItemEquipped.Connect(InventoryItemDelegate::Bind<&CrowdOutfitter::OnInventoryEquipped>(this));
}

// The bound delegates hold a plain pointer to this component and the inventory event is static, so
// the subscriptions must end before the component does.
void CrowdOutfitter::OnDestroy() { m_events.reset(); }

void CrowdOutfitter::OnCustomisationEquipped(const ObjectCustomisationItemData*) {
    // The item is ignored: everyone is re-dressed and the truck repainted whatever its category,
    // and the id checks in Dress keep unchanged hats and looks from being rebuilt.
    DressEveryone();
    PaintTruck();
}

void CrowdOutfitter::OnInventoryEquipped(const std::string&, const std::string& inventoryID) {
    // The leader's looks live in the cosmetics' inventory; the customisation
    // manager raises its own event for its items.
    if (CosmeticManager::Exist() && inventoryID == CosmeticManager::Instance()->m_subKey) DressEveryone();
}

void CrowdOutfitter::LateUpdate() {
    if (!FlockManager::Instance()) return;
    const auto& pawns = FlockManager::Instance()->pawns();
    // Pawns join at the end of the list: walk back to the first one already dressed.
    bool dressedAny = false;
    // The index is tested before it is decremented, so an empty list is skipped without wrapping
    // the unsigned counter. With five pawns of which the last two are new, indices 4 and 3 are
    // dressed and the walk stops at 2.
    for (size_t i = pawns.size(); i-- > 0;) {
        FlockAgentPawn* pawn = pawns[i].get();
        if (!pawn) continue;
        // Dress adds the PawnOutfit, so its presence marks a dressed pawn. The early stop is right
        // only while new pawns are added at the end; one inserted in the middle would be missed
        // until the next equip event.
        if (pawn->GetComponent<PawnOutfit>()) break;
        Dress(*pawn);
        dressedAny = true;
    }
    // A new crowd comes with a new stage, and with it the stage's truck.
    if (dressedAny && !m_paintedTruck.get()) PaintTruck();
}

const ObjectCustomisationItemData* CrowdOutfitter::EquippedIn(const std::string& categoryId) const {
    if (!ObjectCustomisationManager::Exist()) return nullptr;
    for (const ObjectCustomisationItemData* item : ObjectCustomisationManager::Instance()->GetEquippedItems()) {
        // If several items of the category are equipped, the first in the equipped list wins.
        if (item->categoryId() == categoryId) return item;
    }
    return nullptr;
}

engine::Transform& CrowdOutfitter::HeadAnchor(engine::GameObject& pawn, float& topOffset) {
    engine::GameObject* head = FindDescendant(pawn.transform(), HEAD_ANCHOR);
    engine::GameObject& anchor = head ? *head : pawn;
    // Measured in the space of the anchor that is returned, so Dress can use it directly as a
    // local height under that anchor.
    topOffset = MeshTop(anchor);
    return anchor.transform();
}

engine::GameObject* CrowdOutfitter::ShirtObject(engine::GameObject& pawn) {
    if (engine::GameObject* shirt = FindDescendant(pawn.transform(), SHIRT_RENDERER)) return shirt;
    if (engine::GameObject* body = FindDescendant(pawn.transform(), BODY_RENDERER)) return body;
    // The result is never null; whether the object has a renderer is left for the caller to check.
    return &pawn;
}

void CrowdOutfitter::Dress(FlockAgentPawn& pawn) {
    engine::GameObject& object = pawn.gameObject();
    PawnOutfit* outfit = object.GetComponent<PawnOutfit>();
    if (!outfit) outfit = object.AddComponent<PawnOutfit>();
    const bool leader = pawn.IsPlayerPawn();
    float top = 0.0f;
    engine::Transform& anchor = HeadAnchor(object, top);

    // The leader wears its look in place of a hat; the shoppers wear the hat.
    const ObjectCustomisationItemData* hat = leader ? nullptr : EquippedIn(m_hatCategory);
    const std::string hatId = hat ? hat->clientID : std::string();
    // Rebuilds when the equipped hat differs from the remembered one, or when the same hat is
    // still equipped but its object has been destroyed. Otherwise the existing object stays, which
    // makes repeated calls cheap.
    if (hatId != outfit->m_hatId || (hat && !outfit->m_hat.get())) {
        DestroyIfAny(outfit->m_hat);
        if (engine::GameObject* built = hat ? LookBuilder::Build(hat->look, anchor, HAT_OBJECT) : nullptr) {
            built->transform().SetLocalPosition(engine::Vector3(0.0f, top, 0.0f));
            outfit->m_hat = built;
        }
        // Remembered even when nothing was built: an empty id records that the pawn wears no hat.
        outfit->m_hatId = hatId;
    }

    // Stays null for shoppers, so their look id is empty and the block below leaves them alone.
    const CosmeticData* look =
        leader && CosmeticManager::Exist() ? CosmeticManager::Instance()->GetEquippedCosmetic() : nullptr;
    const std::string lookId = look ? look->clientID : std::string();
    if (lookId != outfit->m_lookId) {
        DestroyIfAny(outfit->m_look);
        if (engine::GameObject* built = look ? LookBuilder::Build(look->look, anchor, LOOK_OBJECT) : nullptr) {
            built->transform().SetLocalPosition(engine::Vector3(0.0f, top, 0.0f));
            outfit->m_look = built;
        }
        outfit->m_lookId = lookId;
    }

    const ObjectCustomisationItemData* shirt = EquippedIn(m_shirtCategory);
    // For the leader the look's own tint comes first and the shirt's tint fills in when the look
    // has none; shoppers take the shirt's. With neither, the renderer isn't touched.
    std::optional<engine::Color> bodyColour = leader && look ? look->look.tint : std::nullopt;
    if (!bodyColour && shirt) bodyColour = shirt->look.tint;
    if (bodyColour) {
        if (auto* renderer = ShirtObject(object)->GetComponent<engine::MeshRenderer>())
            LookBuilder::Tint(*renderer, *bodyColour);
    }
    outfit->m_shirtId = shirt ? shirt->clientID : std::string();

    if (leader) DressCarried(pawn, *outfit);
}

void CrowdOutfitter::DressCarried(FlockAgentPawn& pawn, PawnOutfit& outfit) {
    // The carried set is built once per pawn, since it holds a variant for every known cart item
    // and a change of cart needs no rebuild here. If the manager doesn't exist yet, nothing is
    // recorded and a later Dress tries again.
    if (outfit.m_carried.get() || !ObjectCustomisationManager::Exist()) return;
    // One variant per cart item under a controller: the equipped one shows.
    engine::GameObject& object = pawn.gameObject();
    engine::GameObject* carried = world().CreateGameObject(CARRIED_OBJECT, object.scene());
    carried->SetLayer(object.layer());
    carried->transform().SetParent(&object.transform(), false);
    for (const ObjectCustomisationItemData* item : ObjectCustomisationManager::Instance()->knownItems()) {
        // All known items of the cart category get a variant, equipped or not.
        if (item->categoryId() != m_cartCategory) continue;
        engine::GameObject* variant = world().CreateGameObject(item->clientID, object.scene());
        variant->SetLayer(object.layer());
        variant->transform().SetParent(&carried->transform(), false);
        auto* component = variant->AddComponent<ObjectCustomisationItem>();
        component->SetData(item);
        component->m_buildLook = true;
    }
    // Added after the loop, when the variants already hang under the carried object.
    carried->AddComponent<ObjectCustomisationController>();
    outfit.m_carried = carried;
}

void CrowdOutfitter::DressEveryone() {
    if (!FlockManager::Instance()) return;
    for (const auto& handle : FlockManager::Instance()->pawns()) {
        if (FlockAgentPawn* pawn = handle.get()) Dress(*pawn);
    }
}

void CrowdOutfitter::PaintTruck() {
    engine::GameObject* truck = world().Find(TRUCK_OBJECT);
    // Recorded before the paint is checked, so a truck without equipped paint also counts as
    // handled and LateUpdate doesn't search again for each new pawn. A later customisation equip
    // event comes back here.
    m_paintedTruck = truck;
    const ObjectCustomisationItemData* paint = EquippedIn(m_paintCategory);
    if (!truck || !paint || !paint->look.tint) return;
    std::vector<engine::MeshRenderer*> renderers;
    truck->GetComponentsInChildren(renderers, true);
    for (engine::MeshRenderer* renderer : renderers) {
        const auto& material = renderer->sharedMaterial();
        if (!material) continue;
        for (const std::string& prefix : m_truckPaintMaterials) {
            // A match at position 0 means the name starts with the prefix: "TruckPaintDoor" passes
            // for "TruckPaint", "OldTruckPaint" doesn't.
            if (material->name().rfind(prefix, 0) != 0) continue;
            LookBuilder::Tint(*renderer, *paint->look.tint);
            // One matching prefix is enough; the others would only apply the same colour again.
            break;
        }
    }
}
