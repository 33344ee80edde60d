/*
 * Draws a small scene through the real render system into a hidden window, reads the pixels back
 * and compares colours at chosen world points. BuildScene must come first, as it creates the
 * world, the render system and the objects. Render then steps the world and fetches the frame, and
 * At maps a world point to its pixel through the scene's camera. Lighting shifts the exact
 * colours, so most checks compare channels or places with a margin. Tests may change the scene or
 * the style and call Render again, so that a single difference separates two frames.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <vector>

#include <SDL2/SDL.h>

#include "offscreen_gl.h"
#include "platform/core/log.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/outline.h"
#include "platform/render/render_system.h"
#include "platform/window/screen.h"

using engine::Color;
using engine::Vector3;

namespace {

// A small portrait frame with the same 9:16 shape as the default screen; reading it back takes 90
// × 160 × 4 = 57600 bytes.
constexpr int kWidth = 90;
constexpr int kHeight = 160;

struct Pixel {
    int r, g, b;
};

class ScreenshotTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetInfoEcho(false);
        // A skip or failure in SetUp keeps the test body from running, so the tests can rely on
        // the window. TearDown runs even then, with the pointers still null.
        REQUIRE_GL_WINDOW(window, kWidth, kHeight);
    }
    void TearDown() override {
        // The world owns the render system, which was given a reference to the window, so the
        // world has to go first and the window last.
        world.reset();
        system = nullptr;
        window.reset();
        // Drawing made the frame the screen; later tests expect the default portrait one.
        engine::Screen::SetSize(540, 960);
    }

    // A pastel floor, a red box at the origin and a blue sphere to its right, seen
    // from behind and above like the game's camera.
    void BuildScene(bool outlineTheBox = false) {
        // On a second call this assignment destroys the old world and its render system before a
        // new system is set up on the same window. Pointers into the old scene are dead from here
        // on.
        world = std::make_unique<engine::World>(7);
        system = world->AddSystem(std::make_unique<engine::RenderSystem>(*window));
        std::string error;
        ASSERT_TRUE(system->Init(error)) << error;

        engine::GameObject* cam = world->CreateGameObject("Camera");
        camera = cam->AddComponent<engine::Camera>();
        camera->SetBackgroundColor({0.9f, 0.9f, 0.95f, 1.0f});
        cam->transform().SetPosition({0.0f, 5.0f, -7.0f});
        cam->transform().LookAt({0.0f, 0.5f, 0.0f});

        engine::GameObject* sun = world->CreateGameObject("Sun");
        sun->AddComponent<engine::Light>();
        // Shining toward +X, so the box's shadow falls to its right, in plain view.
        sun->transform().SetEulerAngles({50.0f, 90.0f, 0.0f});

        engine::GameObject* floor = world->CreateGameObject("Floor");
        auto* floorRenderer = floor->AddComponent<engine::MeshRenderer>();
        floorRenderer->SetMesh(engine::PrimitiveMesh::Plane);
        floorRenderer->SetSize({30.0f, 1.0f, 30.0f});
        floorRenderer->SetColor({0.95f, 0.85f, 0.75f, 1.0f});

        box = world->CreateGameObject("Box");
        auto* boxRenderer = box->AddComponent<engine::MeshRenderer>();
        boxRenderer->SetColor({0.9f, 0.1f, 0.1f, 1.0f});
        // The box is one unit high, so a centre at 0.5 stands it on the floor.
        box->transform().SetPosition({0.0f, 0.5f, 0.0f});
        if (outlineTheBox) {
            auto* outline = box->AddComponent<engine::Outline>();
            outline->SetOutlineColor(Color::green());
            outline->SetOutlineWidth(0.15f);
        }

        engine::GameObject* ball = world->CreateGameObject("Ball");
        auto* ballRenderer = ball->AddComponent<engine::MeshRenderer>();
        ballRenderer->SetMesh(engine::PrimitiveMesh::Sphere);
        ballRenderer->SetColor({0.1f, 0.2f, 0.9f, 1.0f});
        ball->transform().SetPosition({2.0f, 0.5f, 1.0f});
    }

    // ASSERT macros need a function returning void, so the pixels come back through the argument.
    // The vector can be reused for several frames.
    void Render(std::vector<uint8_t>& rgba) {
        world->Step(1.0f / 60.0f);
        int w = 0, h = 0;
        ASSERT_TRUE(system->ReadFrame(rgba, w, h));
        ASSERT_EQ(w, kWidth);
        ASSERT_EQ(h, kHeight);
    }

    // The pixel where a world point shows (rows from the top).
    Pixel At(const std::vector<uint8_t>& rgba, Vector3 worldPoint) const {
        const Vector3 s = camera->WorldToScreenPoint(worldPoint);
        const int x = static_cast<int>(s.x);
        // Screen points count y from the bottom while the rows of the frame start at the top: y =
        // 0 becomes row 159.
        const int y = kHeight - 1 - static_cast<int>(s.y);
        // This function returns a value, so ASSERT cannot be used here.
        EXPECT_TRUE(x >= 0 && x < kWidth && y >= 0 && y < kHeight) << "point off screen";
        // Four bytes per pixel, row by row: x = 45 in row 80 starts at byte (80 × 90 + 45) × 4 =
        // 28980. The alpha byte is not returned.
        const size_t i = (static_cast<size_t>(y) * kWidth + static_cast<size_t>(x)) * 4;
        return {rgba[i], rgba[i + 1], rgba[i + 2]};
    }

    std::unique_ptr<engine::Window> window;
    std::unique_ptr<engine::World> world;
    // These three point into the world and stay valid until it is replaced or reset.
    engine::RenderSystem* system = nullptr;
    engine::Camera* camera = nullptr;
    engine::GameObject* box = nullptr;
};

}  // namespace

TEST_F(ScreenshotTest, KnownObjectsShowTheirColoursWhereTheyStand) {
    BuildScene();
    std::vector<uint8_t> rgba;
    Render(rgba);
    ASSERT_EQ(rgba.size(), static_cast<size_t>(kWidth * kHeight * 4));

    const Pixel boxTop = At(rgba, {0.0f, 1.0f, 0.0f});
    EXPECT_GT(boxTop.r, 120) << "the red box is drawn where it stands";
    EXPECT_GT(boxTop.r, boxTop.g * 2);
    EXPECT_GT(boxTop.r, boxTop.b * 2);

    // The point lies inside the sphere, slightly above its centre, so it projects well within the
    // visible disc.
    const Pixel ball = At(rgba, {2.0f, 0.6f, 1.0f});
    EXPECT_GT(ball.b, ball.r * 2) << "the blue sphere";

    // A spot to the left, since the box and the ball throw their shadows to the right.
    const Pixel floor = At(rgba, {-3.0f, 0.0f, 3.0f});
    EXPECT_GT(floor.r, 150) << "the pale floor is lit";
    EXPECT_GT(floor.r, floor.b);

    // Not blank: many distinct colours.
    int distinct = 0;
    // Counts the pixels whose red differs from that of the pixel before. It starts at byte 4
    // because the first pixel has none before it.
    for (size_t i = 4; i < rgba.size(); i += 4) distinct += rgba[i] != rgba[i - 4] ? 1 : 0;
    EXPECT_GT(distinct, 100);
}

TEST_F(ScreenshotTest, TheSameSceneTwiceGivesTheSameBytes) {
    BuildScene();
    std::vector<uint8_t> first;
    Render(first);
    // A complete second set-up with the same world seed, so the bytes must not depend on anything
    // left over from the first render system.
    BuildScene();
    std::vector<uint8_t> second;
    Render(second);
    EXPECT_TRUE(first == second);
}

TEST_F(ScreenshotTest, TheBoxCastsAShadowAwayFromTheSun) {
    BuildScene();
    std::vector<uint8_t> rgba;
    Render(rgba);
    // The 1-unit box under a sun 50 degrees high shades the floor up to 0.84 beyond
    // its right face; the floor as far to its left is in the open.
    const Pixel inShadow = At(rgba, {0.9f, 0.0f, -0.3f});
    const Pixel lit = At(rgba, {-0.9f, 0.0f, -0.3f});
    // The margin of 40 applies to the sum of three channels, about 13 steps in each.
    EXPECT_LT(inShadow.r + inShadow.g + inShadow.b, lit.r + lit.g + lit.b - 40);
}

TEST_F(ScreenshotTest, AnEnabledOutlineRimsTheBoxAndADisabledOneDoesNot) {
    BuildScene(true);
    std::vector<uint8_t> rgba;
    Render(rgba);
    // Just beside the box's left edge, at its mid height.
    const Vector3 rim{-0.56f, 0.5f, -0.5f};
    const Pixel on = At(rgba, rim);
    EXPECT_GT(on.g, on.r + 60) << "green rim";

    box->GetComponent<engine::Outline>()->SetEnabled(false);
    Render(rgba);
    const Pixel off = At(rgba, rim);
    EXPECT_LT(off.g, off.r + 30) << "no rim once the outline is off";
}

TEST_F(ScreenshotTest, DrawCallsDoNotGrowWithTheNumberOfInstances) {
    BuildScene();
    std::vector<uint8_t> rgba;
    Render(rgba);
    const int few = system->renderer().stats().drawCalls;
    // The crates use the default box mesh, like the red box, and differ in colour and place alone.
    // They fill 15 rows of 20 behind the scene, and red climbs from 0.2 to about 0.8.
    for (int i = 0; i < 300; ++i) {
        engine::GameObject* go = world->CreateGameObject("Crate");
        auto* r = go->AddComponent<engine::MeshRenderer>();
        r->SetColor({0.2f + 0.002f * static_cast<float>(i), 0.7f, 0.3f, 1.0f});
        go->transform().SetPosition({static_cast<float>(i % 20) - 10.0f, 0.5f, static_cast<float>(i / 20) + 3.0f});
    }
    Render(rgba);
    EXPECT_EQ(system->renderer().stats().drawCalls, few);
    // 303 is the 300 crates plus the floor, the box and the ball.
    EXPECT_GE(system->renderer().stats().instances, 303u);
}

TEST_F(ScreenshotTest, CaptureWritesAPngOfTheFrame) {
    BuildScene();
    std::vector<uint8_t> rgba;
    Render(rgba);
    const auto path = std::filesystem::temp_directory_path() / "aislemob_screenshot_test.png";
    std::string error;
    ASSERT_TRUE(system->Capture(path.string(), error)) << error;
    std::FILE* f = std::fopen(path.string().c_str(), "rb");
    ASSERT_NE(f, nullptr);
    // 24 bytes cover the 8-byte signature, the length and type of the first chunk, and the width
    // and height that follow from byte 16.
    unsigned char header[24] = {};
    ASSERT_EQ(std::fread(header, 1, sizeof header, f), sizeof header);
    std::fclose(f);
    EXPECT_EQ(header[1], 'P');
    EXPECT_EQ(header[2], 'N');
    EXPECT_EQ(header[3], 'G');
    // IHDR: width and height, big-endian.
    EXPECT_EQ((header[16] << 24) | (header[17] << 16) | (header[18] << 8) | header[19], kWidth);
    EXPECT_EQ((header[20] << 24) | (header[21] << 16) | (header[22] << 8) | header[23], kHeight);
    std::filesystem::remove(path);

    // Writing into a directory that does not exist has to return false and name the path, not pass
    // silently.
    EXPECT_FALSE(system->Capture("/nonexistent-dir/x.png", error));
    EXPECT_NE(error.find("/nonexistent-dir/x.png"), std::string::npos);
}

TEST_F(ScreenshotTest, TheDebugOverlayShowsOnTheWindowButNeverInTheFrame) {
    BuildScene();
    std::vector<uint8_t> plain;
    Render(plain);
    EXPECT_FALSE(system->imgui().hasDebugWindows());

    SDL_Event f1{};
    f1.type = SDL_KEYDOWN;
    f1.key.keysym.sym = SDLK_F1;
    system->HandleEvent(&f1);
    ASSERT_TRUE(system->overlay().visible());
    std::vector<uint8_t> withOverlay;
    Render(withOverlay);  // ImGui measures a new auto-sized window for a frame before showing it
    Render(withOverlay);
    EXPECT_TRUE(system->imgui().hasDebugWindows());
    // The frame is compared after presenting, but it was read before, so the overlay reaches the
    // window by a step of its own.
    system->Present();  // the overlay goes to the window
    EXPECT_TRUE(plain == withOverlay) << "frame-time text must stay out of screenshots";

    system->HandleEvent(&f1);
    EXPECT_FALSE(system->overlay().visible());
}

// A plain test without the fixture: it needs no window and runs even where no GL context can be
// had. An empty name counts as hardware.
TEST(RenderQualityTest, SoftwareRenderersAreToldByTheirName) {
    struct Case {
        const char* renderer;
        bool software;
    } cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Google SwiftShader", true},
        {"Software Rasterizer", true},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"NVIDIA GeForce RTX 3060/PCIe/SSE2", false},
        {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(engine::IsSoftwareRenderer(c.renderer), c.software) << c.renderer;
}

// The offscreen context here is Mesa's software renderer: by default it draws
// without multisampling, High turns 4x on, and an explicit sample count wins.
TEST_F(ScreenshotTest, TheQualityChoosesMultisamplingByTheRenderer) {
    BuildScene();
    std::vector<uint8_t> rgba;
    engine::SceneRenderer& renderer = system->renderer();
    Render(rgba);
    // The expected numbers hold for software rendering alone, so other machines skip after the
    // first frame.
    if (!renderer.softwareRenderer()) GTEST_SKIP() << "not a software renderer: " << renderer.glRenderer();
    EXPECT_EQ(renderer.multisampling(), 0);
    renderer.style().quality = engine::RenderQuality::High;
    Render(rgba);
    EXPECT_EQ(renderer.multisampling(), 4);
    // Quality is still High here. Zero is therefore a real choice that overrides it, not a sign
    // for unset.
    renderer.style().msaaSamples = 0;
    Render(rgba);
    EXPECT_EQ(renderer.multisampling(), 0);
}

// The vignette darkens the corners in the scene's own pass: the same floor is darker
// in a corner than in the middle, and as light as the middle with the vignette off.
TEST_F(ScreenshotTest, TheVignetteDarkensTheCornersWithoutAPassOfItsOwn) {
    BuildScene();
    // With the box hidden, neither it nor its shadow can darken one of the two places compared.
    box->SetActive(false);
    std::vector<uint8_t> rgba;
    Render(rgba);
    const int calls = system->renderer().stats().drawCalls;
    // Captures the frame by reference, so each call reads the latest Render. The two results below
    // are stored as numbers before the next frame overwrites the pixels.
    auto brightness = [&](int x, int y) {
        const size_t i = (static_cast<size_t>(y) * kWidth + static_cast<size_t>(x)) * 4;
        return rgba[i] + rgba[i + 1] + rgba[i + 2];
    };
    // Both samples lie in the third row from the bottom, one near the left edge and one in the
    // middle, so they differ in x alone.
    const int corner = brightness(2, kHeight - 3), middle = brightness(kWidth / 2, kHeight - 3);
    EXPECT_LT(corner + 20, middle);
    system->renderer().style().vignette = 0.0f;
    Render(rgba);
    // The sum runs to 765, so 12 allows about four steps per channel for the remaining differences
    // in lighting.
    EXPECT_NEAR(brightness(2, kHeight - 3), brightness(kWidth / 2, kHeight - 3), 12);
    EXPECT_EQ(system->renderer().stats().drawCalls, calls) << "no full-screen draw either way";
}
