/*
 * Builds goods, delivery trucks and carrying pawns in code, so that tests need no scene or prefab
 * for them. SetUp brings the shared static state and the tuning values to a known start, and
 * TearDown removes the hooks that point back into the fixture. The Make functions return small
 * structs of raw pointers to objects in the test world. Goods and trucks are assembled while Awake
 * is suspended and then activated, so their components start with all fields set. Tests then drive
 * the world frame by frame and look at the components directly.
 */
#pragma once
// The crowd fixture with the goods' layers, the truck's animators and templates: items,
// zones and carrying pawns built in code, tuning values set per test.
#include <memory>
#include <string>
#include <vector>

#include "../crowd/pawn/crowd_fixture.h"
#include "crowd/carry/pawn_carrier.h"
#include "economy/bank/base_bank.h"
#include "game_registration.h"
#include "items/coin.h"
#include "items/delivery_zone.h"
#include "items/pickup_manager.h"
#include "items/pickupable.h"
#include "items/special_item.h"
#include "platform/anim/animator.h"
#include "platform/physics/configurable_joint.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/outline.h"
#include "util/animation/animator_helper.h"

namespace items_test {

// Plain pointers into the world, which the struct does not own. After a test destroys the object,
// they must not be followed.
struct TestItem {
    engine::GameObject* object = nullptr;
    Pickupable* item = nullptr;
    engine::Rigidbody* body = nullptr;
};

// The trigger, the animator and the DeliveryZone all sit on the truck's root object, while the
// bin, coin point and cash are children. Destroying object therefore takes the whole truck away.
struct TestZone {
    engine::GameObject* object = nullptr;
    DeliveryZone* zone = nullptr;
    engine::BoxCollider* trigger = nullptr;
    engine::Animator* binAnimator = nullptr;
};

class ItemsFixture : public crowd_test::CrowdFixture {
protected:
    ItemsFixture() : CrowdFixture("items") {}

    void SetUp() override {
        RegisterAllComponents();
        CrowdFixture::SetUp();
        // Statics outlive a test. Without this reset, a delivery time left by an earlier test
        // would hold back the first flight of the next one.
        Pickupable::s_timeOfLastDelivery = 0.0f;
        Pickupable::s_timeOfLastAutoBank = 0.0f;
        // The hook captures this fixture, so it must be cleared before the fixture goes away;
        // TearDown does that. It reads the flag at call time, which lets a test switch auto
        // banking on halfway.
        PawnCarrier::s_gameIsAutoBanking = [this] { return autoBanking; };
        PawnCarrier::s_lightHaptic = [] {};
        Config().objectValueMultiplier = 1.0f;
        Config().m_coinsPerStack = 5;
        // In milliseconds: a flight requested with this value reports a move duration of 0.5 s.
        Config().deliveryFlightDuration = 500.0f;
        Config().minDistOfPawnBeforeThrow = 5.0f;
    }
    void TearDown() override {
        PawnCarrier::s_gameIsAutoBanking = nullptr;
        PawnCarrier::s_lightHaptic = nullptr;
        CrowdFixture::TearDown();
    }

    // The shared instance is handed out as const, and the cast lets tests write to it. Changes
    // stay after the test that made them, so a value not set in SetUp carries over to later tests.
    static ConfigParams& Config() { return *const_cast<ConfigParams*>(ConfigParams::Instance()); }

    struct ItemOptions {
        // One entry makes one joint and one hand zone, so the number of grips is the number of
        // pawns that can hold the item at once. The default is a single grip at the item's centre.
        std::vector<engine::Vector3> grips{engine::Vector3::zero()};
        bool pelvis = false;
        int value = 100;
        bool bonus = false;
        bool special = false;
        engine::Vector3 size{0.3f, 0.3f, 0.3f};
        bool renderer = true;
        float shrinkStart = 0.2f, shrinkEnd = 0.8f;
    };

    TestItem MakeItem(engine::Vector3 position, const ItemOptions& o) {
        TestItem t;
        // Awake is held back until the fields further down are filled. Otherwise Pickupable would
        // start with no attach points and with its default value.
        world->SuspendAwake();
        t.object = Make("Item");
        t.object->SetLayer(engine::ProjectSettings::NameToLayer("Item"));
        t.object->transform().SetPosition(position);
        t.body = t.object->AddComponent<engine::Rigidbody>();
        t.body->SetUseGravity(false);
        t.object->AddComponent<engine::BoxCollider>()->SetSize(o.size);
        engine::MeshRenderer* renderer = nullptr;
        if (o.renderer) {
            renderer = t.object->AddComponent<engine::MeshRenderer>();
            renderer->SetSize(o.size);
        }
        auto* outline = t.object->AddComponent<engine::Outline>();
        outline->SetEnabled(false);
        std::vector<engine::Handle<engine::ConfigurableJoint>> joints;
        for (const engine::Vector3& grip : o.grips) {
            auto* joint = t.object->AddComponent<engine::ConfigurableJoint>();
            joint->SetAnchor(grip);
            // The connected anchor is left as it is when a hand or pelvis is joined, and not
            // worked out anew from where the two bodies happen to be.
            joint->SetAutoConfigureConnectedAnchor(false);
            joints.emplace_back(joint);
            engine::GameObject* zone = Make("HandZone");
            zone->SetLayer(engine::ProjectSettings::NameToLayer("PickupableTriggerCollider"));
            // Parenting comes before the local position, so the sphere sits exactly on its grip
            // and moves with the item.
            zone->transform().SetParent(&t.object->transform());
            zone->transform().SetLocalPosition(grip);
            auto* sphere = zone->AddComponent<engine::SphereCollider>();
            sphere->SetIsTrigger(true);
            sphere->SetRadius(0.4f);
        }
        if (o.special) t.object->AddComponent<SpecialItem>();
        t.item = t.object->AddComponent<Pickupable>();
        t.item->m_attachPoints = joints;
        t.item->m_pelvisCarried = o.pelvis;
        t.item->m_value = o.value;
        t.item->m_bonusGoldItem = o.bonus;
        t.item->m_renderer = renderer;
        t.item->m_outline = outline;
        t.item->m_trajectoryHeight = 1.0f;
        t.item->m_yTrajectory = engine::AnimationCurve({{0.0f, 1.0f}, {1.0f, 2.0f}});
        t.item->m_xzTrajectory = engine::AnimationCurve({{0.0f, 0.0f}, {1.0f, 1.0f}});
        t.item->m_shrinkStartTime = o.shrinkStart;
        t.item->m_shrinkEndTime = o.shrinkEnd;
        world->ResumeAwake();
        world->Activate(*t.object);
        return t;
    }
    TestItem MakeItem(engine::Vector3 position) { return MakeItem(position, ItemOptions{}); }

    TestZone MakeDeliveryZone(engine::Vector3 position) {
        TestZone t;
        world->SuspendAwake();
        t.object = Make("Truck");
        t.object->transform().SetPosition(position);
        t.trigger = t.object->AddComponent<engine::BoxCollider>();
        t.trigger->SetIsTrigger(true);
        // Centred on the truck's position: a truck at z 20 has a trigger from z 17 to z 23.
        t.trigger->SetSize({6.0f, 3.0f, 6.0f});
        t.binAnimator = t.object->AddComponent<engine::Animator>();
        t.binAnimator->SetControllerPath("Animators/Truck");
        engine::GameObject* bin = Make("Bin");
        bin->transform().SetParent(&t.object->transform());
        bin->transform().SetLocalPosition({0.0f, 3.0f, 0.0f});
        engine::GameObject* coinPoint = Make("CoinPoint");
        coinPoint->transform().SetParent(&t.object->transform());
        coinPoint->transform().SetLocalPosition({0.0f, 2.0f, 0.0f});
        engine::GameObject* cash = Make("Cash");
        cash->transform().SetParent(&t.object->transform());
        auto* cashAnimator = cash->AddComponent<engine::Animator>();
        cashAnimator->SetControllerPath("Animators/TruckCash");
        auto* helper = cash->AddComponent<ZBGameplay::AnimatorHelper>();
        helper->m_animator = cashAnimator;
        helper->m_animStates.push_back({DeliveryZone::ANIM_00_TAKE_MONEY});
        t.zone = t.object->AddComponent<DeliveryZone>();
        t.zone->m_bin = bin;
        t.zone->m_binAnimator = t.binAnimator;
        t.zone->m_cash = helper;
        t.zone->m_coin = "Prefabs/Items/Coin";
        t.zone->m_coinPoint = coinPoint;
        t.zone->m_receivedItemParticleEffect = "Prefabs/Effects/ItemRing";
        t.zone->m_receivedBigItemParticleEffect = "Prefabs/Effects/BigItem";
        t.zone->m_receivedGoldItemParticleEffect = "Prefabs/Effects/GoldItem";
        world->ResumeAwake();
        world->Activate(*t.object);
        return t;
    }

    // A crowd pawn with its carrying side; its hands and pelvis are bodies of their own
    // (as on the shipped template), placed at the sides of and below the pawn.
    crowd_test::TestPawn MakeCarrier(engine::Vector3 position) {
        // The base fixture is asked for a pawn without hands, because the two hands added here
        // have to be separate bodies at known places.
        PawnOptions o;
        o.animator = false;
        o.ragdoll = false;
        o.hands = 0;
        crowd_test::TestPawn t = MakePawn(position, o);
        // Hand 0 is at x -0.4 and hand 1 at x +0.4, both 0.2 in front of the pawn.
        for (float side : {-0.4f, 0.4f})
            t.pawn->m_hands.emplace_back(Body(position + engine::Vector3{side, 0.0f, 0.2f}));
        t.pawn->m_pelvis = Body(position + engine::Vector3{0.0f, -0.3f, 0.0f});
        // Added last, when both hands and the pelvis are already in place.
        t.object->AddComponent<PawnCarrier>();
        return t;
    }

    // Kinematic and without gravity, so the part stays where it is put. It is not a child of the
    // pawn: it does not follow when the pawn moves, and it outlives a destroyed pawn.
    engine::Rigidbody* Body(engine::Vector3 position) {
        engine::GameObject* go = Make("Part");
        go->transform().SetPosition(position);
        auto* rb = go->AddComponent<engine::Rigidbody>();
        rb->SetUseGravity(false);
        rb->SetIsKinematic(true);
        return rb;
    }

    // Steps n frames of 1/60 s.
    void Frames(int n) { Step(n, 1.0f / 60.0f); }

    int64_t Money() { return ZBGameplay::BaseBank::Instance()->Money(); }

    // Starts false for each test, since the test framework builds a new fixture object every time.
    bool autoBanking = false;
};

}  // namespace items_test
