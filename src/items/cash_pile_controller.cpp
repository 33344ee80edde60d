/*
 * Builds the pile in a timed task and lets it fall on request. Awake fixes the height and the
 * pace, Start launches BuildPile, and that task adds one stack per step and keeps a handle to the
 * rigid body it finds. SetPileAsDynamic releases the bodies listed at that moment and does not
 * stop the task.
 */
#include "items/cash_pile_controller.h"

#include <algorithm>

#include "flow/config/config_params.h"
#include "platform/core/asset_builder.h"
#include "platform/core/game_object.h"
#include "platform/core/quaternion.h"
#include "platform/core/random.h"
#include "platform/core/world.h"
#include "platform/physics/rigidbody.h"
#include "util/tween/shake_tween.h"

void CashPileController::DescribeFields(engine::FieldTable<CashPileController>& t) {
    t.Field("m_stackTemplate", &CashPileController::m_stackTemplate)
        .Field("m_localMaxHeight", &CashPileController::m_localMaxHeight);
}

engine::Rigidbody* CashPileController::stack(size_t index) const {
    return index < m_spawnedStacks.size() ? m_spawnedStacks[index].get() : nullptr;
}

void CashPileController::Awake() {
    const ConfigParams* config = ConfigParams::Instance();
    // The larger value wins: a configured 5 with a local 8 gives 8 stacks, and without a
    // configuration the local value decides unless it is negative.
    m_pileHeight = std::max(config ? config->m_pileHeight : 0, m_localMaxHeight);
    m_stackSpawnDelay = config ? config->m_stackSpawnDelay : 0.0f;
}

void CashPileController::Start() { StartTask(BuildPile()); }

engine::TimedTask CashPileController::BuildPile() {
    co_await engine::WaitForSeconds(BUILD_DELAY);
    const ConfigParams* config = ConfigParams::Instance();
    const engine::Vector2 yaw = config ? config->m_spawnOrientationRange : engine::Vector2{};
    const float offset = config ? config->m_stackOffset : 0.0f;
    ZBGameplay::ShakeSettings shake;
    shake.duration = 0.2f;
    shake.strength = config ? config->m_stackShakeStrength : 0.0f;
    shake.vibrato = 10;
    shake.randomness = 90.0f;
    shake.fadeOut = true;
    engine::Vector3 p = transform().position();
    for (int i = 0; i < m_pileHeight; ++i) {
        const engine::Quaternion rotation =
            engine::Quaternion::Euler({0.0f, world().random().Range(yaw.x, yaw.y), 0.0f});
        engine::GameObject* stack = engine::Instantiate(m_stackTemplate, p, rotation, &transform());
        // A template that cannot be built ends the pile here; the stacks already placed stay.
        if (!stack) co_return;
        // A stack without a body stays in the pile but is not listed, so stack(index) counts
        // bodies and not layers.
        if (auto* body = stack->GetComponentInChildren<engine::Rigidbody>(true)) m_spawnedStacks.emplace_back(body);
        StartTask(ZBGameplay::ShakeTween::ShakeScale(&stack->transform(), shake));
        p.y += offset;
        co_await engine::WaitForSeconds(m_stackSpawnDelay);
    }
}

void CashPileController::SetPileAsDynamic() {
    for (const auto& handle : m_spawnedStacks) {
        // A body destroyed in the meantime leaves an empty handle, which is skipped.
        if (engine::Rigidbody* body = handle.get()) body->SetIsKinematic(false);
    }
}
