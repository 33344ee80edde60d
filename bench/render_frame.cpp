// One drawn frame of a crowd scene on the GL context at hand (Mesa's software
// renderer under SDL's offscreen driver when there is no display), at the game's
// portrait 540 x 960: N pawns of a capsule body, two hand spheres and a head, and
// 200 boxes for goods. The draw_calls counter must not change with N. The second
// argument is the multisampling (4 as the game draws, 0 to see what it costs).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "platform/core/log.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"
#include "platform/render/camera.h"
#include "platform/render/gl_api.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_system.h"
#include "platform/window/window.h"

namespace {

using engine::Color;
using engine::GameObject;
using engine::MeshRenderer;
using engine::PrimitiveMesh;
using engine::Vector3;

engine::Window* SharedWindow() {
    static std::unique_ptr<engine::Window> window = [] {
        engine::Window::ChooseVideoDriver(true);
        auto w = std::make_unique<engine::Window>();
        engine::WindowOptions options;
        options.hidden = true;
        std::string error;
        if (!w->Open(options, error)) {
            std::fprintf(stderr, "bench_render_frame: %s\n", error.c_str());
            w.reset();
        }
        return w;
    }();
    return window.get();
}

MeshRenderer* AddPart(GameObject& parent, engine::World& world, PrimitiveMesh mesh, Vector3 local, Vector3 size,
                      Color color) {
    GameObject* part = world.CreateGameObject("Part");
    part->transform().SetParent(&parent.transform(), false);
    part->transform().SetLocalPosition(local);
    auto* r = part->AddComponent<MeshRenderer>();
    r->SetMesh(mesh);
    r->SetSize(size);
    r->SetColor(color);
    return r;
}

void BuildScene(engine::World& world, int pawns, int goods) {
    GameObject* cam = world.CreateGameObject("Camera");
    cam->AddComponent<engine::Camera>();
    cam->transform().SetPosition({0.0f, 14.0f, -14.0f});
    cam->transform().LookAt({0.0f, 0.0f, 4.0f});
    GameObject* sun = world.CreateGameObject("Sun");
    sun->AddComponent<engine::Light>();
    sun->transform().SetEulerAngles({50.0f, 30.0f, 0.0f});
    auto* floor = world.CreateGameObject("Floor")->AddComponent<MeshRenderer>();
    floor->SetMesh(PrimitiveMesh::Plane);
    floor->SetSize({80.0f, 1.0f, 80.0f});
    floor->SetColor({0.95f, 0.88f, 0.8f, 1.0f});

    const Color shirts[] = {{0.98f, 0.55f, 0.55f, 1}, {0.55f, 0.75f, 0.98f, 1}, {0.6f, 0.9f, 0.6f, 1}};
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(pawns))));
    for (int i = 0; i < pawns; ++i) {
        GameObject* pawn = world.CreateGameObject("Pawn");
        pawn->transform().SetPosition({(static_cast<float>(i % side) - static_cast<float>(side) * 0.5f) * 0.7f, 0.0f,
                                       static_cast<float>(i / side) * 0.7f});
        pawn->transform().SetEulerAngles({0.0f, static_cast<float>(i * 37 % 360), 0.0f});
        AddPart(*pawn, world, PrimitiveMesh::Capsule, {0.0f, 0.55f, 0.0f}, {0.45f, 0.9f, 0.45f}, shirts[i % 3]);
        AddPart(*pawn, world, PrimitiveMesh::Sphere, {0.3f, 0.55f, 0.1f}, {0.16f, 0.16f, 0.16f}, {1, 0.85f, 0.72f, 1});
        AddPart(*pawn, world, PrimitiveMesh::Sphere, {-0.3f, 0.55f, 0.1f}, {0.16f, 0.16f, 0.16f}, {1, 0.85f, 0.72f, 1});
        AddPart(*pawn, world, PrimitiveMesh::Sphere, {0.0f, 1.2f, 0.0f}, {0.36f, 0.36f, 0.36f}, {1, 0.85f, 0.72f, 1});
    }
    for (int i = 0; i < goods; ++i) {
        auto* box = world.CreateGameObject("Good")->AddComponent<MeshRenderer>();
        box->transform().SetPosition({static_cast<float>(i % 20) - 10.0f, 0.25f, 12.0f + static_cast<float>(i / 20)});
        box->SetSize({0.5f, 0.5f, 0.5f});
        box->SetColor({0.4f, 0.6f, 0.95f, 1.0f});
    }
}

void BM_RenderFrame(benchmark::State& state) {
    engine::Log::SetInfoEcho(false);
    engine::Window* window = SharedWindow();
    if (!window) {
        state.SkipWithError("no OpenGL context");
        return;
    }
    engine::World world(1);
    auto* render = world.AddSystem(std::make_unique<engine::RenderSystem>(*window));
    render->renderer().style().msaaSamples = static_cast<int>(state.range(1));
    std::string error;
    if (!render->Init(error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    BuildScene(world, static_cast<int>(state.range(0)), 200);
    world.Step(1.0f / 60.0f);  // first frame builds the frame buffer
    glFinish();
    for (auto _ : state) {
        world.Step(1.0f / 60.0f);
        // The software renderer works on its own threads: a frame is done when they are.
        glFinish();
    }
    const engine::RenderStats& stats = render->renderer().stats();
    state.counters["draw_calls"] = stats.drawCalls;
    state.counters["shadow_draw_calls"] = stats.shadowDrawCalls;
    state.counters["instances"] = static_cast<double>(stats.instances);
    render->Shutdown();
}

BENCHMARK(BM_RenderFrame)
    ->ArgNames({"pawns", "msaa"})
    ->Args({121, 4})
    ->Args({1000, 4})
    ->Args({121, 0})
    ->Args({1000, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
