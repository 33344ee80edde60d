// The drawing components as scenes and templates declare them.
#include <gtest/gtest.h>

#include "platform/core/asset_builder.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/line_renderer.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/outline.h"
#include "platform/render/particle_system.h"
#include "platform/render/render_registration.h"
#include "support/asset_root.h"

namespace {

// Puts the drawing components into the registry before a test names them in a template. The base
// set-up runs first, and the tests then instantiate into the world it leaves behind.
class RenderComponentsAssetTest : public testing_support::AssetRootFixture {
protected:
    RenderComponentsAssetTest() : AssetRootFixture("render") {}
    void SetUp() override {
        AssetRootFixture::SetUp();
        engine::RegisterRenderComponents();
    }
};

}  // namespace

TEST_F(RenderComponentsAssetTest, EveryEditorFieldIsReadFromTheTemplate) {
    std::string error;
    engine::GameObject* crate = engine::AssetBuilder::InstantiateTemplate(*world, "Prefabs/Crate", nullptr, error);
    // Everything below dereferences the crate, so a failed load has to end the test here and show
    // the builder's message.
    ASSERT_NE(crate, nullptr) << error;

    auto* mesh = crate->GetComponent<engine::MeshRenderer>();
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->mesh(), engine::PrimitiveMesh::RoundedBox);
    EXPECT_EQ(mesh->size(), (engine::Vector3{0.6f, 0.4f, 0.6f}));
    EXPECT_EQ(mesh->center(), (engine::Vector3{0.0f, 0.2f, 0.0f}));
    EXPECT_FALSE(mesh->castShadows());
    // The colour channel is compared with a tolerance because 200 of 255 steps, about 0.784, has
    // no exact float value.
    EXPECT_NEAR(mesh->color().r, 200.0f / 255.0f, 1e-4f);
    EXPECT_EQ(mesh->sharedMaterial()->name(), "Cardboard");

    auto* outline = crate->GetComponent<engine::Outline>();
    ASSERT_NE(outline, nullptr);
    EXPECT_FALSE(outline->enabled()) << "goods start without their outline";
    EXPECT_FLOAT_EQ(outline->outlineWidth(), 0.05f);

    auto* particles = crate->GetComponent<engine::ParticleSystem>();
    ASSERT_NE(particles, nullptr);
    EXPECT_EQ(particles->mesh(), engine::PrimitiveMesh::Sphere);
    // One step gives a system that plays on awake the chance to start. Staying idle shows that the
    // template's setting was read, and the six particles right after Play, with no step between,
    // show the burst count.
    Step();
    EXPECT_FALSE(particles->isPlaying());
    particles->Play();
    EXPECT_EQ(particles->particleCount(), 6);

    // The camera, light and line sit on children of the crate, so these checks also cover nested
    // objects. Find goes by the child's name, which must match the template.
    auto* camera = crate->transform().Find("View")->gameObject().GetComponent<engine::Camera>();
    ASSERT_NE(camera, nullptr);
    EXPECT_FLOAT_EQ(camera->fieldOfView(), 45.0f);
    // The rectangle starts a tenth up and is 0.8 high, which leaves equal bands free above and
    // below.
    EXPECT_EQ(camera->rect(), (engine::ViewportRect{0.0f, 0.1f, 1.0f, 0.8f}));
    EXPECT_EQ(camera->clearFlags(), engine::CameraClearFlags::DepthOnly);
    EXPECT_EQ(camera->backgroundColor(), engine::Color::white());

    auto* light = crate->transform().Find("Sun")->gameObject().GetComponent<engine::Light>();
    ASSERT_NE(light, nullptr);
    EXPECT_FLOAT_EQ(light->intensity(), 0.9f);
    EXPECT_FLOAT_EQ(light->shadowStrength(), 0.3f);

    auto* line = crate->transform().Find("Path")->gameObject().GetComponent<engine::LineRenderer>();
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->positionCount(), 2);
    EXPECT_TRUE(line->loop());
    EXPECT_FLOAT_EQ(line->width(), 0.3f);
}

TEST_F(RenderComponentsAssetTest, AnUnknownMeshKindFailsTheLoadNamingIt) {
    std::string error;
    EXPECT_EQ(engine::AssetBuilder::InstantiateTemplate(*world, "Prefabs/BadMesh", nullptr, error), nullptr);
    // The message has to carry both the rejected kind and the field that held it, so that whoever
    // edits the template can find the entry.
    EXPECT_NE(error.find("Teapot"), std::string::npos) << error;
    EXPECT_NE(error.find("m_mesh"), std::string::npos) << error;
}
