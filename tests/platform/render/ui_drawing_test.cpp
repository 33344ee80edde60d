/*
 * Draws UI command lists into a 100 x 160 offscreen frame and checks the colours of the pixels
 * read back. Each test fills a UiDrawList and hands it to Draw, which runs one whole frame, world
 * first and UI on top, and returns its RGBA bytes; At then finds a pixel in them. The window and
 * render system are built anew for each test, because the frame and the draw-call count belong to
 * that render system.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "offscreen_gl.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/render/imgui_layer.h"
#include "platform/render/render_system.h"
#include "platform/ui/ui_draw_list.h"
#include "platform/window/screen.h"

using engine::Color;
using engine::UiDrawList;
using engine::UiRect;

namespace {

constexpr int kWidth = 100;
constexpr int kHeight = 160;

class UiDrawingTest : public ::testing::Test {
protected:
    // The window has to exist before the render system, which is constructed from it, and Init has
    // to succeed before a test may draw.
    void SetUp() override {
        engine::Log::SetInfoEcho(false);
        REQUIRE_GL_WINDOW(window, kWidth, kHeight);
        render = std::make_unique<engine::RenderSystem>(*window);
        std::string error;
        ASSERT_TRUE(render->Init(error)) << error;
    }
    // Goes in the reverse order of SetUp: the render system was built on the window, so it is
    // released while the window still exists. The screen size is global state, so it is set to 540
    // x 960 for whatever runs next.
    void TearDown() override {
        render.reset();
        window.reset();
        engine::Screen::SetSize(540, 960);
    }

    // Draws the list over an empty frame (no camera: the letterbox colour) and reads it back.
    std::vector<uint8_t> Draw(const UiDrawList& list) {
        engine::World world(1);
        render->renderer().BeginFrame(kWidth, kHeight);
        render->renderer().RenderWorld(world);
        render->imgui().BeginFrame(kWidth, kHeight, 1.0f / 60.0f);
        // The frame is bound again before the UI is drawn, so the UI goes over the world in the
        // same image that ReadPixels fetches below.
        render->renderer().BindFrame();
        render->imgui().DrawUi(list, kWidth, kHeight);
        render->imgui().EndFrame();
        std::vector<uint8_t> rgba;
        int w = 0, h = 0;
        EXPECT_TRUE(render->renderer().ReadPixels(rgba, w, h));
        return rgba;
    }
    // (x, y) from the top-left, as the UI places things.
    static const uint8_t* At(const std::vector<uint8_t>& rgba, int x, int y) {
        // Four bytes a pixel, rows from the top: (25, 25) starts at byte (25 * 100 + 25) * 4 =
        // 10100. There is no bounds check, so x must stay below kWidth and y below kHeight.
        return &rgba[(static_cast<size_t>(y) * kWidth + static_cast<size_t>(x)) * 4];
    }

    std::unique_ptr<engine::Window> window;
    std::unique_ptr<engine::RenderSystem> render;
};

}  // namespace

TEST_F(UiDrawingTest, RectanglesLandAtTheirPixelsFromTheTopLeft) {
    UiDrawList list;
    list.AddRect({10.0f, 20.0f, 30.0f, 10.0f}, Color::red());
    list.AddRoundedRect({50.0f, 100.0f, 40.0f, 40.0f}, 8.0f, Color::blue());
    const auto rgba = Draw(list);
    const uint8_t* inside = At(rgba, 25, 25);
    EXPECT_EQ(inside[0], 255);
    EXPECT_EQ(inside[1], 0);
    // Five pixels above the rect's top edge at y = 20. A flipped y axis or a wrong origin would
    // show up here; the bound is 60 rather than 0 because the background need not be black.
    const uint8_t* above = At(rgba, 25, 15);
    EXPECT_LT(above[0], 60) << "the rect does not extend upward";
    const uint8_t* blue = At(rgba, 70, 120);
    EXPECT_EQ(blue[2], 255);
    // The first pixel of the bounding box. The corner's circle is centred at (58, 108) with radius
    // 8, and this pixel's centre is about 10.6 away, so it lies outside the shape.
    const uint8_t* corner = At(rgba, 50, 100);
    EXPECT_LT(corner[2], 200) << "the rounded corner is cut";
}

TEST_F(UiDrawingTest, CommandsStayInsideTheirClipAndLaterOnesDrawOnTop) {
    UiDrawList list;
    list.SetClip({0.0f, 0.0f, 50.0f, 160.0f});
    list.AddRect({0.0f, 0.0f, 100.0f, 40.0f}, Color::green());
    // The clip holds for the commands added after it, so a huge rectangle lifts the earlier limit
    // before the white rect is added.
    list.SetClip({0.0f, 0.0f, 1e9f, 1e9f});
    list.AddRect({20.0f, 10.0f, 10.0f, 10.0f}, Color::white());
    const auto rgba = Draw(list);
    EXPECT_EQ(At(rgba, 10, 30)[1], 255) << "inside the clip";
    // x = 70 is inside the 100-wide rect but past the clip's edge at 50, so only the clip can keep
    // it dark.
    EXPECT_LT(At(rgba, 70, 30)[1], 60) << "clipped away";
    // Red is the channel that tells white from green here; both have full green.
    EXPECT_EQ(At(rgba, 25, 15)[0], 255) << "the later white rect covers the green";
}

TEST_F(UiDrawingTest, TextRunsPutInkInsideTheirMeasuredBox) {
    UiDrawList list;
    list.AddText({10.0f, 60.0f}, "Aisle", 24.0f, true, false, Color::white());
    const auto rgba = Draw(list);
    // Measured with the same text, size and bold flag as the run, otherwise the box would not
    // match what was drawn.
    const engine::Vector2 size = engine::UiFont::Measure("Aisle", 24.0f, true);
    ASSERT_GT(size.x, 20.0f);
    int ink = 0, outside = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const bool lit = At(rgba, x, y)[0] > 128;
            // The casts drop the fraction of the measured size and the 2 adds slack for soft
            // edges: a width of 53.6 would allow x from 10 up to 64.
            const bool inBox =
                x >= 10 && x < 10 + static_cast<int>(size.x) + 2 && y >= 60 && y < 60 + static_cast<int>(size.y) + 2;
            if (lit) (inBox ? ink : outside) += 1;
        }
    }
    EXPECT_GT(ink, 40);
    EXPECT_EQ(outside, 0);
}

TEST_F(UiDrawingTest, AnEmptyListDrawsNothing) {
    UiDrawList empty;
    const auto before = Draw(empty);
    EXPECT_EQ(render->imgui().uiDrawCalls(), 0);
    UiDrawList invisible;
    invisible.AddRect({0.0f, 0.0f, 100.0f, 160.0f}, Color::clear());
    // Compares every byte of the two frames, so a fully transparent rect over the whole screen may
    // not shift the background even by one level.
    EXPECT_EQ(Draw(invisible), before);
}
