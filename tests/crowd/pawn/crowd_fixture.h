#pragma once
// A world with physics, the crowd's test layers ("JumpZone", "ChangeControl", ...),
// tuning values set in code and a flock manager; pawns are built in code. Pawns float
// (no gravity) unless a test asks for it, so nothing needs a floor.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "crowd/flock/flock_ai_controller.h"
#include "crowd/flock/flock_manager.h"
#include "crowd/pawn/flock_agent_pawn.h"
#include "flow/config/config_params.h"
#include "platform/anim/animator.h"
#include "platform/core/game_object.h"
#include "platform/core/project_settings.h"
#include "platform/core/world.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_registration.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/ragdoll/active_ragdoll.h"
#include "support/asset_root.h"

namespace crowd_test {

struct TestPawn {
    engine::GameObject* object = nullptr;
    FlockAgentPawn* pawn = nullptr;
    engine::Rigidbody* body = nullptr;
    engine::GameObject* hips = nullptr;  // a free object standing in for the ragdoll's hips
    engine::ActiveRagdoll* ragdoll = nullptr;
    engine::Animator* animator = nullptr;
};

class CrowdFixture : public testing_support::AssetRootFixture {
protected:
    explicit CrowdFixture(std::string dataFolder = "crowd") : AssetRootFixture(std::move(dataFolder)) {}

    void SetUp() override {
        AssetRootFixture::SetUp();
        engine::InstallPhysics(*world);
        auto config = std::make_unique<ConfigParams>();
        config->charactersMovementSpeed = 6.0f;
        config->controlPerformanceMemoryThreshold = 3072;
        config->initialCrowdSize = 12;
        ConfigParams::SetInstance(std::move(config));
        FlockAgentPawn::s_gameIsPlaying = nullptr;
        FlockAgentPawn::s_lightHaptic = [this] { ++haptics; };
        FlockAgentPawn::s_systemMemoryMB = [this] { return memoryMB; };
        managerObject = Make("FlockManager");
        manager = managerObject->AddComponent<FlockManager>();
    }
    void TearDown() override {
        AssetRootFixture::TearDown();
        FlockAgentPawn::s_gameIsPlaying = nullptr;
        FlockAgentPawn::s_lightHaptic = nullptr;
        FlockAgentPawn::s_systemMemoryMB = nullptr;
        ConfigParams::ResetInstance();
    }

    struct PawnOptions {
        bool hips = true;
        bool ragdoll = true;
        bool animator = true;
        bool gravity = false;
        int hands = 2;
        bool controller = false;  // add a FlockAIController
    };

    TestPawn MakePawn(engine::Vector3 position, PawnOptions o) {
        TestPawn t;
        world->SuspendAwake();
        t.object = Make("Pawn");
        t.object->transform().SetPosition(position);
        t.body = t.object->AddComponent<engine::Rigidbody>();
        t.body->SetUseGravity(o.gravity);
        t.body->SetConstraints(engine::RigidbodyConstraints::FreezeRotation);
        t.object->AddComponent<engine::CapsuleCollider>();
        t.pawn = t.object->AddComponent<FlockAgentPawn>();
        t.pawn->m_rigidbody = t.body;
        t.pawn->m_minGetupTime = t.pawn->m_maxGetupTime = 1.2f;
        if (o.animator) {
            t.animator = t.object->AddComponent<engine::Animator>();
            t.animator->SetControllerPath("Animators/CrowdPawn");
            t.pawn->m_animator = t.animator;
        }
        if (o.hips) {
            t.hips = Make("Hips");
            t.hips->transform().SetPosition(position);
            t.pawn->m_ragdollHips = t.hips;
            if (o.ragdoll) {
                t.ragdoll = t.hips->AddComponent<engine::ActiveRagdoll>();
                t.pawn->m_activeRagdoll = t.ragdoll;
            }
        }
        for (int i = 0; i < o.hands; ++i) t.pawn->m_hands.emplace_back(t.body);
        if (o.controller) {
            auto* c = t.object->AddComponent<FlockAIController>();
            c->m_pawn = t.pawn;
        }
        world->ResumeAwake();
        world->Activate(*t.object);
        if (t.hips) world->Activate(*t.hips);
        return t;
    }
    TestPawn MakePawn(engine::Vector3 position) { return MakePawn(position, PawnOptions{}); }
    TestPawn MakeLeader(engine::Vector3 position) {
        PawnOptions o;
        o.hips = false;
        o.hands = 0;
        TestPawn t = MakePawn(position, o);
        t.pawn->m_controller = true;
        manager->SetPlayerFlockAgentPawn(t.pawn);
        return t;
    }

    // A trigger zone object on a layer, with a box collider to hand to the callbacks.
    engine::BoxCollider* MakeZone(const std::string& layer, const std::string& tag = "Untagged") {
        engine::GameObject* zone = Make("Zone");
        if (!layer.empty()) zone->SetLayer(engine::ProjectSettings::NameToLayer(layer));
        zone->SetTag(tag);
        zone->transform().SetPosition({0.0f, -1000.0f, 0.0f});  // far from every pawn
        auto* box = zone->AddComponent<engine::BoxCollider>();
        box->SetIsTrigger(true);
        return box;
    }

    // Steps frames of dt until `seconds` of game time have passed.
    void StepSeconds(double seconds, float dt = 0.01f) {
        const double end = world->time().time + seconds - 1e-6;
        while (world->time().time < end) world->Step(dt);
    }

    // Steps frames of dt until done() holds; the game time that took, or -1 when it
    // did not happen within maxSeconds.
    template <class Done>
    double StepUntil(Done&& done, double maxSeconds = 10.0, float dt = 0.01f) {
        const double start = world->time().time;
        while (!done()) {
            if (world->time().time - start > maxSeconds) return -1.0;
            world->Step(dt);
        }
        return world->time().time - start;
    }

    engine::GameObject* managerObject = nullptr;
    FlockManager* manager = nullptr;
    int haptics = 0;
    int memoryMB = 8192;
};

}  // namespace crowd_test
