/*
 * Start picks the shirt and records the rest positions of the figure and marker; Update then
 * derives the walk from the pawn's velocity each frame. One phase drives both swing and bob, which
 * keeps them in step, and it holds still while the ragdoll is out. The marker moves independently
 * of pawn and figure.
 */
#include "crowd/pawn/shopper_look.h"

#include <cmath>

#include "crowd/pawn/flock_agent_pawn.h"
#include "platform/core/game_object.h"
#include "platform/core/mathf.h"
#include "platform/core/world.h"
#include "platform/render/mesh_renderer.h"

void ShopperLook::DescribeFields(engine::FieldTable<ShopperLook>& t) {
    t.Field("m_pawn", &ShopperLook::m_pawn)
        .Field("m_figure", &ShopperLook::m_figure)
        .Field("m_shirtParts", &ShopperLook::m_shirtParts)
        .Field("m_shirtColors", &ShopperLook::m_shirtColors)
        .Field("m_strideLength", &ShopperLook::m_strideLength)
        .Field("m_maxSwing", &ShopperLook::m_maxSwing)
        .Field("m_bobHeight", &ShopperLook::m_bobHeight)
        .Field("m_marker", &ShopperLook::m_marker);
}

void ShopperLook::Start() {
    // The rest positions are read once, and Update adds its offsets to them instead of to the
    // current positions, so the bobbing cannot build up into drift.
    if (engine::MeshRenderer* figure = m_figure.get()) m_figureCenter = figure->center();
    if (engine::GameObject* marker = m_marker.get()) m_markerPosition = marker->transform().localPosition();
    if (!m_shirtColors.empty()) {
        const int pick = world().random().Range(0, static_cast<int>(m_shirtColors.size()));
        Wear(m_shirtColors[static_cast<size_t>(pick)]);
    }
    // Pawns set off out of step with each other.
    m_phase = world().random().Range(0.0f, 2.0f * engine::Mathf::PI);
}

void ShopperLook::Wear(engine::Color shirt) {
    m_shirt = shirt;
    if (engine::MeshRenderer* figure = m_figure.get()) figure->SetColor(shirt);
    for (const auto& part : m_shirtParts) {
        if (engine::MeshRenderer* r = part.get()) r->SetColor(shirt);
    }
}

void ShopperLook::Update() {
    FlockAgentPawn* pawn = m_pawn.get();
    engine::MeshRenderer* figure = m_figure.get();
    const float dt = world().time().DeltaTime();
    if (figure && pawn) {
        // Out, the ragdoll's own parts are the shopper.
        const bool standing = !pawn->ragdollOut();
        if (figure->enabled() != standing) figure->SetEnabled(standing);
        if (standing) {
            engine::Vector3 v = pawn->GetVelocity();
            // Vertical velocity is left out, so falling or rising alone does not move the legs.
            const float speed = std::sqrt(v.x * v.x + v.z * v.z);
            const float stride = m_strideLength > 0.0f ? m_strideLength : 1.0f;
            // One stride length of travel is one full cycle: at speed 1.3 with stride 1.3, a 0.02
            // s frame adds about 0.126 radians. The wrap keeps the phase small, and the stride
            // fallback above avoids a division by zero.
            m_phase = std::fmod(m_phase + 2.0f * engine::Mathf::PI * speed / stride * dt, 2.0f * engine::Mathf::PI);
            // Scales the motion with speed: at 1.5 the amount is 0.5, so the defaults peak at 17.5
            // degrees of swing and 0.025 of bob, and a pawn at rest stands straight.
            const float amount = engine::Mathf::Clamp01(speed / RUN_SPEED);
            const float wave = std::sin(m_phase);
            figure->SetSwing(wave * amount * m_maxSwing * engine::Mathf::Deg2Rad);
            // Two bobs a cycle: up at each footfall.
            figure->SetCenter(m_figureCenter + engine::Vector3{0.0f, std::fabs(wave) * amount * m_bobHeight, 0.0f});
        }
    }
    // Swings 0.08 above and below the rest height, one cycle about every 1.57 seconds.
    if (engine::GameObject* marker = m_marker.get()) {
        const float t = static_cast<float>(world().time().time);
        marker->transform().SetLocalPosition(m_markerPosition +
                                             engine::Vector3{0.0f, 0.08f * std::sin(t * 4.0f), 0.0f});
    }
}
