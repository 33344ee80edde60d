// One crowd tick, per frame of one physics step (1/50 s): the flock manager, every
// crowd pawn's controller and pawn, their animators and ragdolls, and one Bullet
// step — beside the bare step of the same bodies and joints, in the same run.
//
// A standing pawn has no ragdoll in the simulation, so `bodies` counts the bodies the
// step really simulates (the parked ragdolls' are left out).
//
// The crowd is the shipped crowd pawn template placed on rings round a leader that
// runs in a wide circle on a floor, warmed up for three seconds so it moves the way
// it does in play. For the bare step the crowd's own components (controllers, pawns,
// animators, speed recorders) are then switched off and each body is pushed instead
// by a plain force towards the velocity its pawn last asked for, as the physics
// layer's own bare-step benchmark does: what is left is the frame of the physics
// system with the ragdolls' muscles and joints.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "crowd/flock/flock_manager.h"
#include "crowd/pawn/flock_agent_pawn.h"
#include "game_registration.h"
#include "platform/core/asset_builder.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/mathf.h"
#include "platform/core/world.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_registration.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/render_registration.h"

namespace {

constexpr float kStep = engine::Time::kFixedDeltaTime;

struct CrowdScene {
    std::unique_ptr<engine::World> world;
    FlockManager* manager = nullptr;
    FlockAgentPawn* leader = nullptr;
    std::vector<engine::Rigidbody*> bodies;
    double angle = 0.0;

    std::vector<engine::Rigidbody*> pawnBodies;
    std::vector<engine::Vector3> pawnTargets;
    bool bare = false;

    explicit CrowdScene(int crowd) {
        engine::Log::SetInfoEcho(false);
        RegisterAllComponents();
        engine::RegisterPhysicsComponents();
        engine::RegisterRenderComponents();
        world = std::make_unique<engine::World>(7);
        engine::InstallPhysics(*world);
        world->CreateGameObject("TimedTaskRunner");
        engine::GameObject* floor = world->CreateGameObject("Floor");
        floor->transform().SetPosition({0.0f, -0.5f, 0.0f});
        floor->AddComponent<engine::BoxCollider>()->SetSize({400.0f, 1.0f, 400.0f});
        manager = world->CreateGameObject("FlockManager")->AddComponent<FlockManager>();

        std::string error;
        engine::GameObject* leaderObject = engine::AssetBuilder::InstantiateTemplate(
            *world, "Prefabs/Crowd/LeaderPawn", {0.0f, 0.85f, 0.0f}, engine::Quaternion::identity(), nullptr, error);
        if (!leaderObject) {
            engine::Log::Error(error);
            return;
        }
        // The bench steers the leader itself instead of a finger.
        for (const auto& c : leaderObject->components()) {
            if (c->TypeName() == "FlockPlayerController") world->Destroy(c.get());
        }
        leader = leaderObject->GetComponent<FlockAgentPawn>();
        manager->SetPlayerFlockAgentPawn(leader);

        const float spacing = 1.1f;
        int placed = 0;
        for (int ring = 1; placed < crowd; ++ring) {
            const float radius = spacing * static_cast<float>(ring);
            const int onRing = std::max(1, static_cast<int>(2.0f * engine::Mathf::PI * radius / spacing));
            for (int i = 0; i < onRing && placed < crowd; ++i, ++placed) {
                const float a = 2.0f * engine::Mathf::PI * static_cast<float>(i) / static_cast<float>(onRing);
                engine::AssetBuilder::InstantiateTemplate(*world, "Prefabs/Crowd/CrowdPawn",
                                                          {std::cos(a) * radius, 0.85f, std::sin(a) * radius},
                                                          engine::Quaternion::identity(), nullptr, error);
            }
        }
        bodies = world->FindObjectsOfType<engine::Rigidbody>();
        for (int i = 0; i < 150; ++i) Tick();
    }

    // From now on only the physics frame runs, the bodies pushed by plain forces.
    void MakeBare() {
        for (FlockAgentPawn* pawn : world->FindObjectsOfType<FlockAgentPawn>()) {
            pawnBodies.push_back(pawn->body());
            pawnTargets.push_back(pawn->targetVelocity());
        }
        for (const char* type : {"FlockAgentPawn", "FlockAIController", "FlockPlayerController", "Animator",
                                 "SpeedRecorder", "FlockManager"}) {
            for (engine::Component* c : world->FindObjectsOfType<engine::Component>()) {
                if (c->TypeName() == type) c->SetEnabled(false);
            }
        }
        bare = true;
    }

    void SteerLeader() {
        if (!leader || bare) return;
        angle += kStep * 0.25;
        leader->SetTargetVelocity(
            {static_cast<float>(std::cos(angle)) * 5.0f, 0.0f, static_cast<float>(std::sin(angle)) * 5.0f});
    }
    void Tick() {
        SteerLeader();
        if (bare) {
            for (size_t i = 0; i < pawnBodies.size(); ++i) {
                const engine::Vector3 v = pawnBodies[i]->velocity();
                const engine::Vector3 t = pawnTargets[i];
                pawnBodies[i]->AddForce({(t.x - v.x) * 6.0f, 0.0f, (t.z - v.z) * 6.0f});
            }
        }
        world->Step(kStep);
    }
};

void BM_CrowdTick(benchmark::State& state) {
    CrowdScene scene(static_cast<int>(state.range(0)));
    const int64_t stepsBefore = engine::PhysicsSystem::Of(*scene.world).stepCount();
    int64_t frames = 0;
    for (auto _ : state) {
        scene.Tick();
        ++frames;
    }
    const int64_t steps = engine::PhysicsSystem::Of(*scene.world).stepCount() - stepsBefore;
    state.counters["bodies"] = static_cast<double>(scene.bodies.size());
    state.counters["steps_per_frame"] = frames ? static_cast<double>(steps) / static_cast<double>(frames) : 0.0;
    state.counters["pawns"] = scene.manager->SizeOfFlock();
}

void BM_CrowdBarePhysicsStep(benchmark::State& state) {
    CrowdScene scene(static_cast<int>(state.range(0)));
    scene.MakeBare();
    for (auto _ : state) scene.Tick();
    state.counters["bodies"] = static_cast<double>(scene.bodies.size());
}

}  // namespace

BENCHMARK(BM_CrowdTick)->Arg(121)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CrowdBarePhysicsStep)->Arg(121)->Arg(1000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
