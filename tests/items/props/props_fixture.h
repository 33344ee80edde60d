/*
 * Tests derive from this fixture to get a world with physics installed and a filled-in
 * ConfigParams instance, both ready before the first prop is made. They then build bodies with
 * Ball, give props a sensing volume with TriggerBox, and move time on through StepPhysics.
 */
#pragma once
// A world with physics at one fixed step per frame, the props' layers, and helpers
// for bodies that ride or push the props.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "flow/config/config_params.h"
#include "platform/core/game_object.h"
#include "platform/core/project_settings.h"
#include "platform/core/world.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_registration.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "support/asset_root.h"

namespace props_test {

// One step is 0.02 s, so StepPhysics(5) covers 0.1 s and 50 steps a full second.
inline constexpr float kStep = 1.0f / 50.0f;

class PropsFixture : public testing_support::AssetRootFixture {
protected:
    PropsFixture() : AssetRootFixture("props") {}

    void SetUp() override {
        AssetRootFixture::SetUp();
        // The base SetUp has to run first, since physics is installed into its world.
        engine::InstallPhysics(*world);
        auto config = std::make_unique<ConfigParams>();
        config->controlPerformanceMemoryThreshold = 3072;
        config->initialCrowdSize = 3;
        ConfigParams::SetInstance(std::move(config));
    }
    void TearDown() override {
        // The config is dropped last, so code that runs during the base teardown can still read
        // it.
        AssetRootFixture::TearDown();
        ConfigParams::ResetInstance();
    }

    void StepPhysics(int n = 1) { Step(n, kStep); }
    static int Layer(const char* name) { return engine::ProjectSettings::NameToLayer(name); }

    // A weightless dynamic ball.
    engine::GameObject* Ball(const std::string& name, engine::Vector3 position, float radius = 0.25f) {
        engine::GameObject* go = Make(name);
        go->transform().SetPosition(position);
        auto* body = go->AddComponent<engine::Rigidbody>();
        body->SetUseGravity(false);
        go->AddComponent<engine::SphereCollider>()->SetRadius(radius);
        return go;
    }
    engine::BoxCollider* TriggerBox(engine::GameObject* go, engine::Vector3 size) {
        auto* box = go->AddComponent<engine::BoxCollider>();
        box->SetSize(size);
        box->SetIsTrigger(true);
        return box;
    }
};

}  // namespace props_test
