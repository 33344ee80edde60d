#pragma once
// A world with physics stepped at exactly one fixed step per frame, helpers to build
// bodies and colliders, and a probe that records the contact callbacks it receives.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "support/world_fixture.h"

namespace physics_test {

inline constexpr float kStep = 1.0f / 50.0f;

// Records callbacks as "enter:Other", "exit:Other", "hit:Other", "unhit:Other",
// with the number of physics steps done when each came, and checks pairing inside
// every callback: no second enter for a contact already open, no exit without an enter.
class ContactProbe : public engine::Component {
public:
    struct Event {
        std::string what;
        int64_t step;
        engine::Collider* other;
        bool otherSimulated;
    };
    std::vector<Event> events;
    size_t Count(const std::string& what) const {
        size_t n = 0;
        for (const auto& e : events) n += e.what == what ? 1u : 0u;
        return n;
    }

protected:
    // A deactivated object's colliders leave the world and its components hear no
    // exits (the other side does): its contacts start afresh when it comes back.
    void OnDisable() override {
        m_openTriggers.clear();
        m_openCollisions.clear();
    }
    void OnTriggerEnter(engine::Collider& other) override {
        Open(m_openTriggers, other, "trigger");
        Record("enter:", other);
    }
    void OnTriggerExit(engine::Collider& other) override {
        Close(m_openTriggers, other, "trigger");
        Record("exit:", other);
    }
    void OnCollisionEnter(const engine::Collision& c) override {
        Open(m_openCollisions, *c.collider, "collision");
        Record("hit:", *c.collider);
        lastCollision = c;
    }
    void OnCollisionExit(const engine::Collision& c) override {
        Close(m_openCollisions, *c.collider, "collision");
        Record("unhit:", *c.collider);
    }

public:
    engine::Collision lastCollision;

private:
    void Open(std::vector<engine::ObjectId>& open, const engine::Collider& other, const char* kind) {
        if (std::find(open.begin(), open.end(), other.id()) != open.end()) {
            ADD_FAILURE() << gameObject().name() << ": a second " << kind << " enter with " << other.gameObject().name()
                          << " before its exit";
            return;
        }
        open.push_back(other.id());
    }
    void Close(std::vector<engine::ObjectId>& open, const engine::Collider& other, const char* kind) {
        auto it = std::find(open.begin(), open.end(), other.id());
        if (it == open.end()) {
            ADD_FAILURE() << gameObject().name() << ": a " << kind << " exit with " << other.gameObject().name()
                          << " that never entered";
            return;
        }
        open.erase(it);
    }
    void Record(const char* kind, engine::Collider& other) {
        events.push_back({kind + other.gameObject().name(), engine::PhysicsSystem::Of(world()).stepCount(), &other,
                          other.simulated()});
    }

    std::vector<engine::ObjectId> m_openTriggers;
    std::vector<engine::ObjectId> m_openCollisions;
};

class PhysicsFixture : public testing_support::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        physics = &engine::InstallPhysics(*world);
    }
    void StepPhysics(int n = 1) { Step(n, kStep); }

    engine::GameObject* Box(const std::string& name, engine::Vector3 pos, engine::Vector3 size = engine::Vector3::one(),
                            bool dynamic = false, bool trigger = false) {
        engine::GameObject* go = Make(name);
        go->transform().SetPosition(pos);
        if (dynamic) go->AddComponent<engine::Rigidbody>();
        auto* box = go->AddComponent<engine::BoxCollider>();
        box->SetSize(size);
        box->SetIsTrigger(trigger);
        return go;
    }
    engine::GameObject* Sphere(const std::string& name, engine::Vector3 pos, float radius = 0.5f, bool dynamic = true,
                               bool trigger = false) {
        engine::GameObject* go = Make(name);
        go->transform().SetPosition(pos);
        if (dynamic) go->AddComponent<engine::Rigidbody>();
        auto* s = go->AddComponent<engine::SphereCollider>();
        s->SetRadius(radius);
        s->SetIsTrigger(trigger);
        return go;
    }

    engine::PhysicsSystem* physics = nullptr;
};

}  // namespace physics_test
