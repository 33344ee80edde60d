// The bare physics step for a crowd: N capsule pawns on a floor, each with the four
// ragdoll parts a shopper has (hips, pelvis, two hands) jointed to the hips and pinned
// to the pawn's pose, pushed by a steering force every step. The crowd's whole tick is
// compared against this.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/physics/collider.h"
#include "platform/physics/configurable_joint.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/ragdoll/active_ragdoll.h"

namespace {

using namespace engine;

constexpr float kStep = 1.0f / 50.0f;

Rigidbody* Part(GameObject& pawn, const char* name, Vector3 local, float radius, float mass) {
    GameObject* go = pawn.world().CreateGameObject(name);
    go->transform().SetParent(&pawn.transform(), false);
    go->transform().SetLocalPosition(local);
    auto* rb = go->AddComponent<Rigidbody>();
    rb->SetMass(mass);
    go->AddComponent<SphereCollider>()->SetRadius(radius);
    return rb;
}

// Each part hangs from the hips by a ball joint, so a limp shopper stays in one piece.
void Link(Rigidbody& part, Rigidbody& hips) {
    auto* j = part.gameObject().AddComponent<ConfigurableJoint>();
    j->SetConnectedBody(&hips);
    j->SetXMotion(ConfigurableJointMotion::Locked);
    j->SetYMotion(ConfigurableJointMotion::Locked);
    j->SetZMotion(ConfigurableJointMotion::Locked);
}

struct Crowd {
    std::unique_ptr<World> world;
    std::vector<Rigidbody*> bodies;

    explicit Crowd(int n) {
        world = std::make_unique<World>(1);
        InstallPhysics(*world);
        GameObject* floor = world->CreateGameObject("Floor");
        floor->transform().SetPosition({0, -0.5f, 0});
        floor->AddComponent<BoxCollider>()->SetSize({2000, 1, 2000});
        int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n))));
        for (int i = 0; i < n; ++i) {
            GameObject* pawn = world->CreateGameObject("Pawn");
            pawn->transform().SetPosition(
                {1.5f * static_cast<float>(i % side), 0.0f, 1.5f * static_cast<float>(i / side)});
            auto* rb = pawn->AddComponent<Rigidbody>();
            rb->SetConstraints(RigidbodyConstraints::FreezeRotation);
            rb->SetDrag(1.0f);
            auto* capsule = pawn->AddComponent<CapsuleCollider>();
            capsule->SetRadius(0.3f);
            capsule->SetHeight(1.6f);
            capsule->SetCenter({0, 0.8f, 0});
            Rigidbody* hips = Part(*pawn, "Hips", {0, 1.0f, 0}, 0.15f, 1.0f);
            Rigidbody* pelvis = Part(*pawn, "Pelvis", {0, 0.8f, 0.05f}, 0.15f, 1.0f);
            Rigidbody* left = Part(*pawn, "HandL", {-0.35f, 0.9f, 0.15f}, 0.08f, 0.3f);
            Rigidbody* right = Part(*pawn, "HandR", {0.35f, 0.9f, 0.15f}, 0.08f, 0.3f);
            Link(*pelvis, *hips);
            Link(*left, *hips);
            Link(*right, *hips);
            auto* ragdoll = pawn->AddComponent<ActiveRagdoll>();
            for (Rigidbody* part : {hips, pelvis, left, right}) ragdoll->AddMuscle(part);
            bodies.push_back(rb);
        }
        for (int i = 0; i < 50; ++i) Tick(i);  // settle on the floor
    }

    // Every pawn is steered towards a slowly turning heading.
    void Tick(int frame) {
        float a = 0.01f * static_cast<float>(frame);
        Vector3 target(3.0f * std::cos(a), 0.0f, 3.0f * std::sin(a));
        for (Rigidbody* rb : bodies) {
            Vector3 v = rb->velocity();
            rb->AddForce({(target.x - v.x) * 20.0f, 0.0f, (target.z - v.z) * 20.0f});
        }
        world->Step(kStep);
    }
};

void BM_BarePhysicsStep(benchmark::State& state) {
    Log::SetInfoEcho(false);
    Crowd crowd(static_cast<int>(state.range(0)));
    int frame = 50;
    for (auto _ : state) crowd.Tick(frame++);
    state.counters["bodies"] = static_cast<double>(state.range(0) * 5);
}
BENCHMARK(BM_BarePhysicsStep)->Arg(121)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
