// One drawn frame of a crowd scene on the GL context at hand (Mesa's software
// renderer under SDL's offscreen driver when there is no display), at the game's
// portrait 540 x 960: N shoppers as the game draws them (a figure that swings its
// arms, the rich one near the camera, and a blob shadow), the shelves' worth of 200 boxes for goods. The draw_calls
// counter must not change with N. The second argument is the multisampling: -1 as
// the game chooses it (none on a software renderer), 4 or 0 forced. The third is the
// distance within which a shopper draws the rich figure (0: never; at 23 the front
// rows of this view do, as the front rows do in the game's own view).
// Counters: main_thread_ms is the CPU time of the thread that draws, all_threads_ms
// that of the whole process (the software renderer's own threads included), per frame.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <ctime>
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

void BuildScene(engine::World& world, int pawns, int goods, float nearDistance) {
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
        MeshRenderer* figure = AddPart(*pawn, world, pawns > 12 ? PrimitiveMesh::FigureLow : PrimitiveMesh::Figure,
                                       {0.0f, 0.8f, 0.0f}, {0.8f, 1.6f, 0.8f}, shirts[i % 3]);
        figure->SetCastShadows(false);
        if (nearDistance > 0.0f) figure->SetNearMesh(PrimitiveMesh::Figure, nearDistance);
        figure->SetSwing(0.3f * std::sin(static_cast<float>(i)));
        MeshRenderer* shadow =
            AddPart(*pawn, world, PrimitiveMesh::Disc, {0.0f, 0.015f, 0.0f}, {1.0f, 1.0f, 1.0f}, {0, 0, 0, 0.5f});
        shadow->SetCastShadows(false);
    }
    for (int i = 0; i < goods; ++i) {
        auto* box = world.CreateGameObject("Good")->AddComponent<MeshRenderer>();
        box->transform().SetPosition({static_cast<float>(i % 20) - 10.0f, 0.25f, 12.0f + static_cast<float>(i / 20)});
        box->SetSize({0.5f, 0.5f, 0.5f});
        box->SetColor({0.4f, 0.6f, 0.95f, 1.0f});
    }
}

double CpuSeconds(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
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
    BuildScene(world, static_cast<int>(state.range(0)), 200, static_cast<float>(state.range(2)));
    world.Step(1.0f / 60.0f);  // first frame builds the frame buffer
    glFinish();
    const double threadStart = CpuSeconds(CLOCK_THREAD_CPUTIME_ID), processStart = CpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
    int64_t frames = 0;
    for (auto _ : state) {
        world.Step(1.0f / 60.0f);
        // The software renderer works on its own threads: a frame is done when they are.
        glFinish();
        ++frames;
    }
    const double perFrame = frames > 0 ? 1000.0 / static_cast<double>(frames) : 0.0;
    state.counters["main_thread_ms"] = (CpuSeconds(CLOCK_THREAD_CPUTIME_ID) - threadStart) * perFrame;
    state.counters["all_threads_ms"] = (CpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - processStart) * perFrame;
    state.counters["msaa"] = render->renderer().multisampling();
    const engine::RenderStats& stats = render->renderer().stats();
    state.counters["draw_calls"] = stats.drawCalls;
    state.counters["shadow_draw_calls"] = stats.shadowDrawCalls;
    state.counters["instances"] = static_cast<double>(stats.instances);
    render->Shutdown();
}

BENCHMARK(BM_RenderFrame)
    ->ArgNames({"pawns", "msaa", "near"})
    ->Args({121, -1, 0})
    ->Args({1000, -1, 0})
    ->Args({121, -1, 23})
    ->Args({1000, -1, 23})
    ->Args({121, 4, 0})
    ->Args({1000, 4, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
