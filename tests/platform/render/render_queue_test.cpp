/*
 * Fills a world with renderers, builds the render queue from it and inspects the batches, without
 * opening a window or drawing. Build sorts what it finds by pass and mesh kind into lists of
 * instances, each with its own pose and colour. Passing a camera adds culling, depth sorting and
 * the choice of near meshes; passing null leaves these out. Build is called again after each
 * change to the world, because the batches are a snapshot of the moment it ran.
 */
#include <gtest/gtest.h>

#include "platform/core/transform.h"
#include "platform/render/camera.h"
#include "platform/render/line_renderer.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/outline.h"
#include "platform/render/particle_system.h"
#include "platform/render/render_queue.h"
#include "platform/window/screen.h"
#include "support/world_fixture.h"

using engine::Color;
using engine::MeshRenderer;
using engine::PrimitiveMesh;
using engine::RenderPass;
using engine::RenderQueue;
using engine::Vector3;

namespace {

class RenderQueueTest : public testing_support::WorldFixture {
protected:
    // Each call makes a new object with one renderer. The default white is opaque, so a mesh lands
    // in the opaque pass unless a test gives it a lower alpha.
    MeshRenderer* AddMesh(PrimitiveMesh kind, Vector3 position, Color color = Color::white()) {
        engine::GameObject* go = Make("Mesh");
        go->transform().SetPosition(position);
        auto* r = go->AddComponent<MeshRenderer>();
        r->SetMesh(kind);
        r->SetColor(color);
        return r;
    }
    // A crowd of pawns: capsule body, two hand spheres and a head, plus boxes for goods.
    void AddCrowd(int pawns, int goods) {
        for (int i = 0; i < pawns; ++i) {
            // Pawns stand in rows of 40: number 45 goes to column 5 of row 1.
            const Vector3 p{static_cast<float>(i % 40), 0.0f, static_cast<float>(i / 40)};
            AddMesh(PrimitiveMesh::Capsule, p);
            AddMesh(PrimitiveMesh::Sphere, p + Vector3{0.3f, 0.6f, 0.0f});
            AddMesh(PrimitiveMesh::Sphere, p + Vector3{-0.3f, 0.6f, 0.0f});
            AddMesh(PrimitiveMesh::Sphere, p + Vector3{0.0f, 1.2f, 0.0f});
        }
        for (int i = 0; i < goods; ++i) AddMesh(PrimitiveMesh::Box, {static_cast<float>(i), 0.5f, -5.0f});
    }
    RenderQueue queue;
};

}  // namespace

TEST_F(RenderQueueTest, BatchCountDependsOnMeshKindsNotOnInstanceCount) {
    struct Case {
        int pawns, goods;
    };
    // The largest case has 1000 × 4 + 200 = 4200 instances, 3000 of them spheres, yet still three
    // batches, for capsules, spheres and boxes.
    for (const Case c : {Case{1, 1}, Case{121, 200}, Case{1000, 200}}) {
        // The world is new for each case but the queue is not, so Build must also drop the
        // instances of the case before.
        world = std::make_unique<engine::World>(1);
        AddCrowd(c.pawns, c.goods);
        queue.Build(*world, nullptr);
        EXPECT_EQ(queue.BatchCount(RenderPass::Opaque), 3) << c.pawns << " pawns";
        EXPECT_EQ(queue.ShadowBatchCount(), 3);
        EXPECT_EQ(queue.InstanceCount(), static_cast<size_t>(c.pawns * 4 + c.goods));
        EXPECT_EQ(queue.batch(RenderPass::Opaque, PrimitiveMesh::Sphere).instances.size(),
                  static_cast<size_t>(c.pawns * 3));
    }
}

TEST_F(RenderQueueTest, InstancesCarryTheirOwnColourAndWorldPose) {
    engine::GameObject* parent = Make("Parent");
    parent->transform().SetPosition({10.0f, 0.0f, 0.0f});
    parent->transform().SetLocalScale({2.0f, 2.0f, 2.0f});
    MeshRenderer* child = AddMesh(PrimitiveMesh::Box, {0.0f, 0.0f, 0.0f}, {0.1f, 0.2f, 0.3f, 1.0f});
    // With false the child keeps its local pose instead of its world pose, so the parent's offset
    // and scale apply to it in full.
    child->transform().SetParent(&parent->transform(), false);
    child->transform().SetLocalPosition({1.0f, 0.0f, 0.0f});
    child->SetSize({1.0f, 0.5f, 3.0f});
    child->SetCenter({0.0f, 1.0f, 0.0f});
    queue.Build(*world, nullptr);
    const auto& b = queue.batch(RenderPass::Opaque, PrimitiveMesh::Box);
    ASSERT_EQ(b.instances.size(), 1u);
    const engine::InstanceData& d = b.instances[0];
    // The parent stands at 10 and doubles the child's offset of 1, which gives 12. In the same way
    // the centre offset of 1 becomes 2, and the size of 1 by 0.5 by 3 becomes 2 by 1 by 6.
    EXPECT_FLOAT_EQ(d.position[0], 12.0f);
    EXPECT_FLOAT_EQ(d.position[1], 2.0f) << "the centre offset is scaled with the object";
    EXPECT_FLOAT_EQ(d.scale[0], 2.0f);
    EXPECT_FLOAT_EQ(d.scale[1], 1.0f);
    EXPECT_FLOAT_EQ(d.scale[2], 6.0f);
    EXPECT_FLOAT_EQ(d.color[0], 0.1f);
    EXPECT_FLOAT_EQ(d.color[2], 0.3f);
}

TEST_F(RenderQueueTest, InactiveDisabledAndForeignRenderersAreLeftOut) {
    AddMesh(PrimitiveMesh::Box, {});
    AddMesh(PrimitiveMesh::Box, {})->SetEnabled(false);
    AddMesh(PrimitiveMesh::Box, {})->gameObject().SetActive(false);
    // The second world is alive while the queue is built, so its renderer exists but must not be
    // picked up for this one.
    engine::World other(2);
    other.CreateGameObject("Elsewhere")->AddComponent<MeshRenderer>();
    queue.Build(*world, nullptr);
    EXPECT_EQ(queue.InstanceCount(), 1u);
}

TEST_F(RenderQueueTest, DestroyedRenderersLeaveTheQueue) {
    MeshRenderer* r = AddMesh(PrimitiveMesh::Box, {});
    AddMesh(PrimitiveMesh::Sphere, {});
    world->Destroy(&r->gameObject());
    // The step lets the destruction take effect before the queue is built. The renderer pointer
    // must not be used after it.
    Step();
    queue.Build(*world, nullptr);
    EXPECT_EQ(queue.InstanceCount(), 1u);
    EXPECT_EQ(queue.batch(RenderPass::Opaque, PrimitiveMesh::Sphere).instances.size(), 1u);
}

TEST_F(RenderQueueTest, TranslucentColoursGoToTheTransparentPassSortedFarToNear) {
    engine::GameObject* cam = Make("Camera");
    // The camera stays at the origin and looks along +Z, so the depth of each sphere is simply its
    // z.
    auto* camera = cam->AddComponent<engine::Camera>();
    AddMesh(PrimitiveMesh::Sphere, {0.0f, 0.0f, 2.0f}, {1.0f, 0.0f, 0.0f, 0.5f});
    AddMesh(PrimitiveMesh::Sphere, {0.0f, 0.0f, 9.0f}, {0.0f, 1.0f, 0.0f, 0.5f});
    AddMesh(PrimitiveMesh::Sphere, {0.0f, 0.0f, 5.0f}, {0.0f, 0.0f, 1.0f, 0.5f});
    AddMesh(PrimitiveMesh::Sphere, {0.0f, 0.0f, 5.0f}, {0.0f, 0.0f, 1.0f, 0.0f});    // invisible: not drawn
    AddMesh(PrimitiveMesh::Sphere, {0.0f, 0.0f, 5.0f}, {1.0f, 1.0f, 1.0f, 0.999f});  // as good as opaque
    queue.Build(*world, camera);
    const auto& t = queue.batch(RenderPass::Transparent, PrimitiveMesh::Sphere).instances;
    ASSERT_EQ(t.size(), 3u);
    // The spheres were added at 2, 9 and 5, so this order can only come from sorting. Blending
    // needs the far ones drawn first, since each translucent layer mixes with what is already
    // behind it.
    EXPECT_FLOAT_EQ(t[0].position[2], 9.0f);
    EXPECT_FLOAT_EQ(t[1].position[2], 5.0f);
    EXPECT_FLOAT_EQ(t[2].position[2], 2.0f);
    EXPECT_EQ(queue.batch(RenderPass::Opaque, PrimitiveMesh::Sphere).instances.size(), 1u);
}

TEST_F(RenderQueueTest, ShadowCastersComeFirstInTheirBatch) {
    AddMesh(PrimitiveMesh::Box, {1.0f, 0.0f, 0.0f})->SetCastShadows(false);
    AddMesh(PrimitiveMesh::Box, {2.0f, 0.0f, 0.0f});
    AddMesh(PrimitiveMesh::Box, {3.0f, 0.0f, 0.0f})->SetCastShadows(false);
    queue.Build(*world, nullptr);
    const auto& b = queue.batch(RenderPass::Opaque, PrimitiveMesh::Box);
    ASSERT_EQ(b.instances.size(), 3u);
    // Casters form the front part of the list, and shadowCasters is its length. The first
    // instances up to that count are therefore the ones with shadows, with no second list needed.
    // Here the box at x = 2, added between two others, moves to index 0.
    EXPECT_EQ(b.shadowCasters, 1u);
    EXPECT_FLOAT_EQ(b.instances[0].position[0], 2.0f);
}

TEST_F(RenderQueueTest, AnOutlineCoversTheRenderersBelowItWhileEnabled) {
    engine::GameObject* item = Make("Item");
    item->AddComponent<MeshRenderer>();
    engine::GameObject* lid = Make("Lid");
    lid->transform().SetParent(&item->transform());
    lid->AddComponent<MeshRenderer>()->SetMesh(PrimitiveMesh::Cylinder);
    auto* outline = item->AddComponent<engine::Outline>();
    outline->SetOutlineColor(Color::yellow());
    outline->SetOutlineWidth(0.1f);
    queue.Build(*world, nullptr);
    // The item draws the default box and the lid a cylinder, so the one outline on the item yields
    // two batches, one for each mesh kind below it.
    EXPECT_EQ(queue.BatchCount(RenderPass::Outline), 2);
    const auto& rim = queue.batch(RenderPass::Outline, PrimitiveMesh::Box).instances;
    ASSERT_EQ(rim.size(), 1u);
    EXPECT_FLOAT_EQ(rim[0].outlineWidth, 0.1f);
    EXPECT_FLOAT_EQ(rim[0].color[1], Color::yellow().g);

    outline->SetEnabled(false);
    queue.Build(*world, nullptr);
    EXPECT_EQ(queue.BatchCount(RenderPass::Outline), 0);

    outline->SetEnabled(true);
    // A negative width is stored as zero. The outline is enabled at this point, so the empty pass
    // below is due to the width alone.
    outline->SetOutlineWidth(-1.0f);
    EXPECT_FLOAT_EQ(outline->outlineWidth(), 0.0f);
    queue.Build(*world, nullptr);
    EXPECT_EQ(queue.BatchCount(RenderPass::Outline), 0) << "a zero-width rim draws nothing";
}

TEST_F(RenderQueueTest, LineSegmentsBecomeFlatBoxesAlongTheSegment) {
    auto* line = Make("Path")->AddComponent<engine::LineRenderer>();
    line->SetPositions({{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 4.0f}, {3.0f, 0.0f, 4.0f}});
    line->SetWidth(0.2f);
    queue.Build(*world, nullptr);
    const auto& boxes = queue.batch(RenderPass::Opaque, PrimitiveMesh::Box);
    ASSERT_EQ(boxes.instances.size(), 2u);
    EXPECT_EQ(boxes.shadowCasters, 0u) << "lines lie on the floor and cast nothing";
    // The first segment runs from z = 0 to z = 4 and its box is centred at 2. Its length is 4 plus
    // half the width of 0.2, so 4.1.
    EXPECT_FLOAT_EQ(boxes.instances[0].position[2], 2.0f);
    EXPECT_FLOAT_EQ(boxes.instances[0].scale[0], 0.2f);
    EXPECT_NEAR(boxes.instances[0].scale[2], 4.1f, 1e-5f) << "half a width of overlap closes the joints";

    // Closing the loop adds a third segment from the last point back to the first.
    line->SetLoop(true);
    queue.Build(*world, nullptr);
    EXPECT_EQ(queue.batch(RenderPass::Opaque, PrimitiveMesh::Box).instances.size(), 3u);
}

TEST_F(RenderQueueTest, ACameraLeavesOutWhatItCannotSeeButKeepsNearbyShadowCasters) {
    // The size has to be set before building, as it gives the camera its aspect ratio. At 540 by
    // 960 the view is much narrower than it is high, which is what puts x = 9 outside it.
    engine::Screen::SetSize(540, 960);
    engine::GameObject* cam = Make("Camera");
    auto* camera = cam->AddComponent<engine::Camera>();
    cam->transform().SetPosition({0.0f, 10.0f, -10.0f});
    cam->transform().LookAt({0.0f, 0.0f, 0.0f});
    AddMesh(PrimitiveMesh::Box, {0.0f, 0.0f, 0.0f});                                // in view
    AddMesh(PrimitiveMesh::Box, {0.0f, 0.0f, -40.0f})->SetCastShadows(false);       // behind the camera
    AddMesh(PrimitiveMesh::Box, {0.0f, 0.0f, -40.0f});                              // behind, far from the focus
    AddMesh(PrimitiveMesh::Box, {9.0f, 0.0f, 0.0f})->SetCastShadows(false);         // off the side of a portrait view
    AddMesh(PrimitiveMesh::Box, {9.0f, 0.0f, 0.0f});                                // same, but its shadow may show
    // This box spans x from 3 to 13. Its centre is out of view but its near end is not, so culling
    // has to go by extent and not by position.
    AddMesh(PrimitiveMesh::Box, {8.0f, 0.0f, 0.0f})->SetSize({10.0f, 1.0f, 1.0f});  // reaches into view
    queue.Build(*world, camera);
    // Kept are the box in view, the side box that casts a shadow and the long one. The two behind
    // the camera and the side box without a shadow are culled.
    EXPECT_EQ(queue.InstanceCount(), 3u);
    EXPECT_EQ(queue.culledCount(), 3u);
    queue.Build(*world, nullptr);
    EXPECT_EQ(queue.InstanceCount(), 6u) << "without a camera nothing is culled";
}

TEST_F(RenderQueueTest, TinyPartsCastNoShadow) {
    AddMesh(PrimitiveMesh::Sphere, {})->SetSize({0.16f, 0.16f, 0.16f});
    AddMesh(PrimitiveMesh::Sphere, {})->SetSize({0.1f, 0.3f, 0.1f});  // long enough on one axis
    queue.Build(*world, nullptr);
    const auto& b = queue.batch(RenderPass::Opaque, PrimitiveMesh::Sphere);
    EXPECT_EQ(b.instances.size(), 2u);
    // The longest axis decides: 0.16 all round is too small, while 0.3 on one axis is enough. The
    // caster was added second and has moved to the front, as the scale check below shows.
    EXPECT_EQ(b.shadowCasters, 1u);
    EXPECT_FLOAT_EQ(b.instances[0].scale[1], 0.3f);
}

// A pawn walks away from the camera and back along a line: the rich mesh near the
// camera, the light one past the limit, and walking to and fro round the limit keeps
// whichever it shows until it is 10 % past it.
TEST_F(RenderQueueTest, ANearMeshShowsCloseToTheCameraWithoutFlickeringAtTheLimit) {
    engine::Screen::SetSize(540, 960);
    engine::GameObject* cam = Make("Camera");
    auto* camera = cam->AddComponent<engine::Camera>();
    // Keeps the pawn at distance 60 well inside the clip range, so that a missing instance can
    // only come from the choice of mesh.
    camera->SetFarClipPlane(500.0f);
    MeshRenderer* pawn = AddMesh(PrimitiveMesh::FigureLow, {});
    // With a limit of 20 and a margin of 10 %, the rich mesh gives way beyond 22 and comes back
    // below 18. Between the two, the last choice stands.
    pawn->SetNearMesh(PrimitiveMesh::Figure, 20.0f);
    struct Case {
        float distance;
        PrimitiveMesh shown;
    };
    // The order matters, because each build starts from the mesh shown by the one before. 21.9
    // keeps the rich mesh and 22.5 drops it; coming back, 18.5 still shows the light one and 17.5
    // changes it. That is why 19 and 21 each appear with both results.
    const Case walk[] = {
        {5.0f, PrimitiveMesh::Figure},     {19.0f, PrimitiveMesh::Figure},    {21.0f, PrimitiveMesh::Figure},
        {19.5f, PrimitiveMesh::Figure},    {21.9f, PrimitiveMesh::Figure},    {22.5f, PrimitiveMesh::FigureLow},
        {19.0f, PrimitiveMesh::FigureLow}, {21.0f, PrimitiveMesh::FigureLow}, {18.5f, PrimitiveMesh::FigureLow},
        {17.5f, PrimitiveMesh::Figure},    {60.0f, PrimitiveMesh::FigureLow},
    };
    for (const Case& c : walk) {
        SCOPED_TRACE(c.distance);
        pawn->transform().SetPosition({0.0f, 0.0f, c.distance});
        queue.Build(*world, camera);
        const PrimitiveMesh other = c.shown == PrimitiveMesh::Figure ? PrimitiveMesh::FigureLow : PrimitiveMesh::Figure;
        EXPECT_EQ(queue.batch(RenderPass::Opaque, c.shown).instances.size(), 1u);
        // Checking the other kind too makes sure that one mesh replaces the other and that the
        // pawn is never drawn twice.
        EXPECT_EQ(queue.batch(RenderPass::Opaque, other).instances.size(), 0u);
    }
    EXPECT_EQ(pawn->mesh(), PrimitiveMesh::FigureLow) << "the set mesh stays what the crowd's detail level chose";
    queue.Build(*world, nullptr);
    EXPECT_EQ(queue.batch(RenderPass::Opaque, PrimitiveMesh::FigureLow).instances.size(), 1u)
        << "without a camera the set mesh draws";
}
