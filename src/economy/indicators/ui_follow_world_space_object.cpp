/*
 * Turns the target's world position into the element's local position, once on start and then on
 * each update while following is on. A target, a canvas and a main camera are all needed; while
 * one is absent the element stays where it was.
 */
#include "economy/indicators/ui_follow_world_space_object.h"

#include <utility>

#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/render/camera.h"

namespace {

// The static inside the function is built on first use, so a provider can be set whatever the
// order of static initialisation.
std::function<engine::Canvas*()>& DefaultCanvasProvider() {
    static std::function<engine::Canvas*()> provider;
    return provider;
}

}  // namespace

void UIFollowWorldSpaceObject::SetDefaultCanvasProvider(std::function<engine::Canvas*()> provider) {
    DefaultCanvasProvider() = std::move(provider);
}

void UIFollowWorldSpaceObject::SetTarget(engine::Transform* target) {
    m_followTarget = target ? &target->gameObject() : nullptr;
}

void UIFollowWorldSpaceObject::Start() {
    if (!m_canvas) {
        if (auto& provider = DefaultCanvasProvider()) m_canvas = provider();
        if (!m_canvas) m_canvas = engine::Canvas::RootOf(gameObject());
    }
    // Runs even when m_follow is off, so such an element is placed once and then left there.
    Place();
}

void UIFollowWorldSpaceObject::Update() {
    if (m_follow) Place();
}

void UIFollowWorldSpaceObject::Place() {
    engine::GameObject* target = m_followTarget.get();
    engine::Canvas* canvas = m_canvas.get();
    engine::Camera* camera = engine::Camera::main();
    if (!target || !canvas || !camera) return;
    engine::Vector3 screen = camera->WorldToScreenPoint(target->transform().position());
    engine::Vector2 local = canvas->ScreenToCanvasPoint({screen.x, screen.y}) + m_offset;
    transform().SetLocalPosition({local.x, local.y, 0.0f});
}
