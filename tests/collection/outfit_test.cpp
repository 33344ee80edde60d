// The seam the outfits use: a hat under the pawn's head, the shirt colour on its
// shirt renderer, the truck's paint on its paint renderers only.
#include <gtest/gtest.h>

#include "collection/customisation/object_customisation_controller.h"
#include "collection/outfit/crowd_outfitter.h"
#include "collection_fixture.h"
#include "crowd/pawn/flock_agent_pawn.h"
#include "platform/core/game_object.h"
#include "platform/render/mesh_renderer.h"

namespace {

using collection_testing::CollectionFixture;
using collection_testing::ItemFacts;
using collection_testing::MakeItem;

// Builds small pawns, trucks and variant groups from bare objects, equips items through the
// manager and reads the result off renderers and child objects. This helper gives each renderer
// its own white material under a chosen name; white makes a tint visible as a colour channel that
// drops from 1 to 0. Hats and shirts are applied by an explicit Dress call, whereas the truck and
// the variants follow the equip itself.
engine::MeshRenderer* AddRenderer(engine::GameObject& object, const char* material, engine::Vector3 size) {
    auto* r = object.AddComponent<engine::MeshRenderer>();
    r->SetSize(size);
    r->SetSharedMaterial(std::make_shared<engine::Material>(material, engine::Color::white()));
    return r;
}

// Searches direct children only and returns the first with the name, or null. Inactive children
// are found as well, which the variant test relies on.
engine::GameObject* FindChild(engine::GameObject& parent, const std::string& name) {
    for (engine::Transform* child : parent.transform().children()) {
        if (child->gameObject().name() == name) return &child->gameObject();
    }
    return nullptr;
}

class OutfitTest : public CollectionFixture {
protected:
    // Swaps in items with visible looks before the manager is created, so the manager is built
    // from the changed list. Creating it earlier would hand it the plain items.
    void SetUp() override {
        CollectionFixture::SetUp();
        engine::Log::ClearErrors();
        paint = collection_testing::MakeCategory("truck_paint", {});
        ItemLook cap;
        cap.parts = {LookPart{engine::PrimitiveMesh::Cylinder, {0.5f, 0.2f, 0.5f}, {}, {}, engine::Color::white()}};
        ItemLook green;
        green.tint = engine::Color(0, 1, 0, 1);
        ItemLook red;
        red.tint = engine::Color(1, 0, 0, 1);
        // The next lines overwrite items by position, so these checks stop the test if the base
        // fixture's order has changed.
        ASSERT_EQ(items[1]->clientID, "hat_cap");
        ASSERT_EQ(items[9]->clientID, "shirt_red");
        items[1] = MakeItem(hats, {"hat_cap", 100}, cap);
        // The tint is green although the id says red: the look decides the colour, not the name.
        items[9] = MakeItem(shirts, {"shirt_red", 120}, green);
        items.push_back(MakeItem(paint, {"paint_red", 10}, red));
        manager = MakeManager();
        outfitter = Make("Outfitter")->AddComponent<CrowdOutfitter>();
    }
    ObjectCustomisationManager* manager = nullptr;
    CrowdOutfitter* outfitter = nullptr;
    engine::AssetRef<collection_testing::Category> paint;
};

TEST_F(OutfitTest, AHatGoesOnTheHeadAndTheShirtColourOnTheShirt) {
    engine::GameObject* pawnObject = Make("Pawn");
    AddRenderer(*pawnObject, "Body", {0.6f, 1.6f, 0.6f});
    engine::GameObject* head = Make("Head");
    head->transform().SetParent(&pawnObject->transform(), false);
    AddRenderer(*head, "Skin", {0.4f, 0.4f, 0.4f});
    engine::GameObject* shirt = Make("Shirt");
    shirt->transform().SetParent(&pawnObject->transform(), false);
    engine::MeshRenderer* shirtRenderer = AddRenderer(*shirt, "Cloth", {0.6f, 0.6f, 0.6f});
    auto* pawn = pawnObject->AddComponent<FlockAgentPawn>();
    pawn->m_ragdollHips = Make("Hips");  // a shopper: only the leader goes without ragdoll hips
    engine::Log::ClearErrors();

    manager->UnlockCustomisationWithClientID("hat_cap", true);
    manager->UnlockCustomisationWithClientID("shirt_red", true);
    // Dress applies whatever is equipped at the time of the call, so both unlocks with equip come
    // first.
    outfitter->Dress(*pawn);

    engine::GameObject* hat = FindChild(*head, CrowdOutfitter::HAT_OBJECT);
    ASSERT_NE(hat, nullptr) << "the hat sits under the head";
    // The head's mesh is 0.4 high and centred on its origin, so its top is at 0.4 / 2 = 0.2.
    EXPECT_FLOAT_EQ(hat->transform().localPosition().y, 0.2f) << "on top of the head's mesh";
    EXPECT_EQ(shirtRenderer->color().g, 1.0f);
    EXPECT_EQ(pawnObject->GetComponent<engine::MeshRenderer>()->color().g, 1.0f) << "untouched body";
    EXPECT_EQ(pawnObject->GetComponent<engine::MeshRenderer>()->color().r, 1.0f);

    // Back to no hat: the hat goes.
    manager->EquipCustomisation(*manager->FindItem("hat_none"));
    // Dressing again with the empty hat equipped has to remove the old hat as well as add nothing
    // new.
    outfitter->Dress(*pawn);
    Step(1);  // destruction is deferred to the end of the frame
    EXPECT_EQ(FindChild(*head, CrowdOutfitter::HAT_OBJECT), nullptr);
}

TEST_F(OutfitTest, TheTruckTakesThePaintOnItsPaintRenderersOnly) {
    engine::GameObject* truck = Make(CrowdOutfitter::TRUCK_OBJECT);
    engine::MeshRenderer* body = AddRenderer(*truck, "TruckPaintBody", {2, 2, 4});
    engine::GameObject* wheel = Make("Wheel");
    wheel->transform().SetParent(&truck->transform(), false);
    // Both renderers belong to the truck and differ in material name: "TruckPaintBody" takes the
    // paint, "Tyre" does not.
    engine::MeshRenderer* tyre = AddRenderer(*wheel, "Tyre", {1, 1, 1});
    // There is no Dress call here, so unlocking and equipping the paint must reach the truck by
    // itself.
    manager->UnlockCustomisationWithClientID("paint_red", true);
    // White turning red keeps the red channel at 1 and drops green to 0, so green is the channel
    // that tells painted from unpainted.
    EXPECT_EQ(body->color().g, 0.0f);
    EXPECT_EQ(body->color().r, 1.0f);
    EXPECT_EQ(tyre->color().g, 1.0f);
}

}  // namespace

namespace {

class VariantTest : public collection_testing::CollectionFixture {};

TEST_F(VariantTest, TheEquippedItemsVariantIsTheOneActiveAndInactiveOnesAreFoundToo) {
    ObjectCustomisationManager* manager = MakeManager();
    engine::GameObject* root = Make("Variants");
    // The root stays inactive while it is put together, so the controller starts only at the
    // activation below, when every variant has its data.
    root->SetActive(false);
    for (const char* id : {"shirt_blue", "shirt_red"}) {
        engine::GameObject* variant = Make(id);
        variant->transform().SetParent(&root->transform(), false);
        variant->AddComponent<ObjectCustomisationItem>()->SetData(manager->FindItem(id));
    }
    engine::GameObject* blue = FindChild(*root, "shirt_blue");
    engine::GameObject* red = FindChild(*root, "shirt_red");
    // Starts with the red variant switched off, to show that the controller's search includes
    // inactive children: it must still count two.
    red->SetActive(false);
    auto* controller = root->AddComponent<ObjectCustomisationController>();
    root->SetActive(true);
    EXPECT_EQ(controller->cosmetics().size(), 2u);
    // Blue is the shirt worn by default, so it is the current variant before anything is bought.
    EXPECT_EQ(controller->GetCurrentCustomization(), blue);
    SetMoney(500);
    // The variants switch inside this call, with no frame stepped before the checks.
    manager->UnlockCustomisationWithClientID("shirt_red", true);
    EXPECT_TRUE(red->activeSelf());
    EXPECT_FALSE(blue->activeSelf());
    EXPECT_EQ(controller->GetCurrentCustomization(), red);
}

}  // namespace
