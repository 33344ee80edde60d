#pragma once
// A world with a screen of known size and helpers to build UI trees in code.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/world.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"
#include "platform/window/screen.h"
#include "support/world_fixture.h"

namespace ui_testing {

class UiFixture : public testing_support::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        savedWidth = engine::Screen::width();
        savedHeight = engine::Screen::height();
        engine::Screen::SetSize(540, 960);
    }
    void TearDown() override {
        WorldFixture::TearDown();
        engine::Screen::SetSize(savedWidth, savedHeight);
    }

    // A root canvas scaled from a 1080 x 1920 reference (so 0.5 px per unit on 540 x 960).
    engine::GameObject* MakeCanvas(const std::string& name = "Canvas", float match = 0.5f) {
        engine::GameObject* go = Make(name);
        go->AddComponent<engine::Canvas>();
        auto* scaler = go->AddComponent<engine::CanvasScaler>();
        scaler->SetReferenceResolution({1080.0f, 1920.0f});
        scaler->SetMatchWidthOrHeight(match);
        return go;
    }
    // A child element with fixed anchors at anchor, pivot, position and size (canvas units).
    engine::GameObject* MakeRect(engine::GameObject* parent, const std::string& name, engine::Vector2 anchor,
                                 engine::Vector2 pivot, engine::Vector2 position, engine::Vector2 size) {
        engine::GameObject* go = Make(name);
        go->transform().SetParent(&parent->transform(), false);
        auto* rt = go->AddComponent<engine::RectTransform>();
        rt->SetAnchors(anchor, anchor);
        rt->SetPivot(pivot);
        rt->SetAnchoredPosition(position);
        rt->SetSizeDelta(size);
        return go;
    }
    // The same with an image on it.
    engine::Image* MakeImage(engine::GameObject* parent, const std::string& name, engine::Vector2 position,
                             engine::Vector2 size) {
        engine::GameObject* go = MakeRect(parent, name, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size);
        return go->AddComponent<engine::Image>();
    }
    engine::UiSystem& ui() { return engine::UiSystem::Of(*world); }
    const engine::UiNode* NodeOf(engine::GameObject* go) {
        for (const engine::UiNode& n : ui().Layout(*world)) {
            if (n.object == go) return &n;
        }
        return nullptr;
    }
    // Screen pixels with y up (input convention) of a point given y down.
    static engine::Vector2 Up(float x, float yDown) { return {x, 960.0f - yDown}; }

    int savedWidth = 0;
    int savedHeight = 0;
};

}  // namespace ui_testing
