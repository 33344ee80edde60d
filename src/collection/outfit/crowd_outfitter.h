#pragma once
// Dresses the crowd in what the player has equipped: the shoppers wear the equipped
// hat and shirt colour, the leader wears its look (the worn cosmetic) and carries the
// equipped cart or basket, and the truck shows the equipped paint.
//
// It touches the pawns only through a narrow seam, so the pawn's own model may
// change freely: a hat is a child object of the pawn's head anchor (a descendant
// named "Head" when there is one, else the pawn's root, at the top of its mesh), and
// a shirt colour tints the renderer of a descendant named "Shirt" (else "Body", else
// the pawn's own renderer). The truck is the object named "Truck"; its renderers whose
// material name starts with one of m_truckPaintMaterials ("TruckPaint" unless the scene
// says otherwise) take the paint. New pawns are dressed in the
// frame they appear (pawns join the crowd's list at its end); every equip change
// re-dresses everyone.
#include <string>
#include <vector>

#include "collection/customisation/object_customisation_data.h"
#include "flow/events/subscription.h"
#include "platform/core/component.h"
#include "platform/core/field_table.h"
#include "platform/core/object.h"

class FlockAgentPawn;
struct CosmeticData;

// What the outfitter put on one pawn.
class PawnOutfit : public engine::Component {
public:
    engine::Handle<engine::GameObject> m_hat;
    engine::Handle<engine::GameObject> m_look;
    engine::Handle<engine::GameObject> m_carried;
    std::string m_hatId;
    std::string m_shirtId;
    std::string m_lookId;
};

class CrowdOutfitter : public engine::Component {
public:
    static void DescribeFields(engine::FieldTable<CrowdOutfitter>& t);

    static constexpr const char* TRUCK_PAINT_MATERIAL = "TruckPaint";

    std::string m_hatCategory = "hats";
    std::string m_shirtCategory = "shirts";
    std::string m_cartCategory = "carts";
    std::string m_paintCategory = "truck_paint";
    // Renderers of the truck whose material name starts with one of these take the paint.
    std::vector<std::string> m_truckPaintMaterials{TRUCK_PAINT_MATERIAL};

    // Names of the seam, exposed for tests and for the pawn's and truck's authors.
    static constexpr const char* HEAD_ANCHOR = "Head";
    static constexpr const char* SHIRT_RENDERER = "Shirt";
    static constexpr const char* BODY_RENDERER = "Body";
    static constexpr const char* HAT_OBJECT = "CosmeticHat";
    static constexpr const char* LOOK_OBJECT = "LeaderLook";
    static constexpr const char* CARRIED_OBJECT = "CarriedCustomisation";
    static constexpr const char* TRUCK_OBJECT = "Truck";

    // Dresses (or re-dresses) one pawn now.
    void Dress(FlockAgentPawn& pawn);
    void DressEveryone();
    void PaintTruck();

protected:
    void Awake() override;
    void OnDestroy() override;
    void LateUpdate() override;

private:
    void OnCustomisationEquipped(const ObjectCustomisationItemData* item);
    void OnInventoryEquipped(const std::string& clientID, const std::string& inventoryID);
    const ObjectCustomisationItemData* EquippedIn(const std::string& categoryId) const;
    static engine::Transform& HeadAnchor(engine::GameObject& pawn, float& topOffset);
    static engine::GameObject* ShirtObject(engine::GameObject& pawn);
    void DressCarried(FlockAgentPawn& pawn, PawnOutfit& outfit);

    engine::Handle<engine::GameObject> m_paintedTruck;
    SubscriptionSet m_events;
};
