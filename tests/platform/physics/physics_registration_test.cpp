/*
 * Builds physics and ragdoll components by type name from JSON, and checks how bodies and triggers
 * behave once they are in a world. For the field tests, Load looks the type up in the component
 * registry, creates the component on a new object, reads its fields and activates the object.
 * SetUp has to register the types first, because that lookup depends on it. The last two tests
 * skip JSON and step the world, to see bodies join physics installed late and a moving trigger
 * reach scenery.
 */
#include "platform/physics/physics_registration.h"
#include "physics_fixture.h"
#include "platform/core/asset_node.h"
#include "platform/core/component_registry.h"
#include "platform/core/load_context.h"
#include "platform/physics/configurable_joint.h"
#include "platform/ragdoll/active_ragdoll.h"
#include "platform/ragdoll/ragdoll_registration.h"

using namespace engine;

namespace {

class PhysicsRegistrationTest : public physics_test::PhysicsFixture {
protected:
    void SetUp() override {
        PhysicsFixture::SetUp();
        RegisterPhysicsComponents();
        RegisterRagdollComponents();
    }
    // Reads the JSON object into a new component of the named type on a fresh object.
    Component* Load(const std::string& type, const std::string& json, std::string* error = nullptr) {
        const ComponentType* t = ComponentRegistry::Get().Find(type);
        EXPECT_NE(t, nullptr) << type;
        // EXPECT_NE does not stop the function, and ASSERT macros cannot be used in one that
        // returns a value, so an unknown type has to be left by hand before t is dereferenced.
        if (!t) return nullptr;
        std::string parseError;
        AssetNode node = AssetNode::Parse(json, &parseError);
        EXPECT_TRUE(parseError.empty()) << parseError;
        // Awake stays suspended from creation until the fields are read, so the component comes to
        // life with its JSON values and not with its defaults.
        world->SuspendAwake();
        GameObject* go = Make(type);
        Component* c = go->AddComponent(t->create());
        LoadContext ctx("test.json");
        bool ok = t->readFields(*c, node, ctx);
        world->ResumeAwake();
        world->Activate(*go);
        // Success clears the string, so a test can pass the same one to several calls without
        // seeing an old message. The component is returned even when reading its fields failed.
        if (error) *error = ok ? "" : ctx.error();
        return c;
    }
};

TEST_F(PhysicsRegistrationTest, ComponentsReadTheirEditorFields) {
    auto* rb = static_cast<Rigidbody*>(
        Load("Rigidbody", R"({"m_mass": 3, "m_isKinematic": true, "m_constraints": "FreezeRotation", "m_drag": 0.5})"));
    EXPECT_FLOAT_EQ(rb->mass(), 3.0f);
    EXPECT_TRUE(rb->isKinematic());
    EXPECT_EQ(rb->constraints(), RigidbodyConstraints::FreezeRotation);
    EXPECT_TRUE(rb->simulated());

    auto* cap = static_cast<CapsuleCollider*>(
        Load("CapsuleCollider",
             R"({"m_radius": 0.3, "m_height": 1.8, "m_direction": 2, "m_isTrigger": true, "m_center": [0, 1, 0]})"));
    EXPECT_FLOAT_EQ(cap->radius(), 0.3f);
    EXPECT_EQ(cap->direction(), 2);
    EXPECT_TRUE(cap->isTrigger());
    EXPECT_EQ(cap->center(), Vector3(0, 1, 0));

    auto* joint = static_cast<ConfigurableJoint*>(Load(
        "ConfigurableJoint",
        R"({"m_xMotion": "Limited", "m_angularYMotion": "Locked", "m_linearLimit": {"limit": 0.2, "bounciness": 0.1, "contactDistance": 0.01}, "m_anchor": [0, 0.5, 0]})"));
    EXPECT_EQ(joint->xMotion(), ConfigurableJointMotion::Limited);
    // m_yMotion is absent from the JSON, so this checks that a field left out keeps its default.
    EXPECT_EQ(joint->yMotion(), ConfigurableJointMotion::Free);
    EXPECT_EQ(joint->angularYMotion(), ConfigurableJointMotion::Locked);
    EXPECT_FLOAT_EQ(joint->linearLimit().limit, 0.2f);
    EXPECT_FLOAT_EQ(joint->linearLimit().contactDistance, 0.01f);

    auto* ragdoll =
        static_cast<ActiveRagdoll*>(Load("ActiveRagdoll", R"({"m_pinWeight": 0.8, "m_mode": "Kinematic"})"));
    EXPECT_FLOAT_EQ(ragdoll->pinWeight(), 0.8f);
    EXPECT_EQ(ragdoll->mode(), RagdollMode::Kinematic);

    for (const char* name : {"BoxCollider", "SphereCollider"}) EXPECT_NE(ComponentRegistry::Get().Find(name), nullptr);
}

TEST_F(PhysicsRegistrationTest, WrongFieldsAreReported) {
    std::string error;
    Load("BoxCollider", R"({"m_size": [1, 2]})", &error);
    EXPECT_NE(error.find("m_size"), std::string::npos) << error;
    Load("ConfigurableJoint", R"({"m_xMotion": "Wobbly"})", &error);
    EXPECT_NE(error.find("Wobbly"), std::string::npos) << error;
}

TEST_F(PhysicsRegistrationTest, ComponentsMadeBeforeInstallationJoinWhenItComes) {
    // Replaces the world that SetUp had already given physics. The fixture's physics pointer was
    // taken from that earlier world, so it must not be used in this test.
    world = std::make_unique<World>(3);
    GameObject* ball = Sphere("Ball", {0, 5, 0});
    EXPECT_FALSE(ball->GetComponent<Rigidbody>()->simulated());
    PhysicsSystem& p = InstallPhysics(*world);
    EXPECT_EQ(&InstallPhysics(*world), &p);
    EXPECT_TRUE(ball->GetComponent<Rigidbody>()->simulated());
    EXPECT_TRUE(ball->GetComponent<SphereCollider>()->simulated());
    Step(10, physics_test::kStep);
    EXPECT_LT(ball->transform().position().y, 5.0f);
}

TEST_F(PhysicsRegistrationTest, TriggerOnAKinematicBodyMeetsStaticScenery) {
    auto* probe = Box("Shelf", {0, 0, 0})->AddComponent<physics_test::ContactProbe>();
    GameObject* carrier = Make("Carrier");
    carrier->transform().SetPosition({3, 0, 0});
    carrier->AddComponent<Rigidbody>()->SetIsKinematic(true);
    GameObject* zone = Make("HandZone");
    zone->transform().SetParent(&carrier->transform(), false);
    auto* sphere = zone->AddComponent<SphereCollider>();
    sphere->SetIsTrigger(true);
    // The sphere's own object has no Rigidbody; the collider has to find the one on its parent.
    EXPECT_EQ(sphere->attachedRigidbody(), carrier->GetComponent<Rigidbody>());
    // 25 moves of 0.1 bring the carrier from x = 3 to 0.5, the face of the unit box at the origin.
    // Staying in contact over further steps must not add a second enter.
    for (int i = 0; i < 25; ++i) {  // ends with the zone's centre inside the shelf
        carrier->transform().Translate({-0.1f, 0, 0});
        StepPhysics();
    }
    EXPECT_EQ(probe->Count("enter:HandZone"), 1u);
}

}  // namespace
