#include "economy/upgrades/upgrade_collider.h"

#include "flow/config/config_params.h"
#include "flow/gameplay_events.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/physics/collider.h"
#include "util/tween/timed_task_utils.h"

void UpgradeCollider::Awake() {
    if (const ConfigParams* config = ConfigParams::Instance()) {
        m_upgradeAreaTweenDuration = config->m_upgradeAreaTweenDuration;
        m_maxScale = config->m_upgradeAreaMaxScale;
    }
}

void UpgradeCollider::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().CompareTag(CONTROLLER_TAG)) return;
    engine::Transform* area = &transform();
    const engine::Vector3 start = area->localScale();
    const float duration = m_upgradeAreaTweenDuration;
    // A second entry while pulsing starts the pulse again from the scale it reached.
    if (m_pulse.valid()) StopTask(m_pulse);
    m_pulse =
        StartTask([](engine::Transform* t, engine::Vector3 from, engine::Vector3 peak, float d) -> engine::TimedTask {
            auto grow = ZBGameplay::TimedTaskUtils::ScaleTo(t, from, peak, d);
            co_await std::move(grow);
            auto shrink = ZBGameplay::TimedTaskUtils::ScaleTo(t, peak, engine::Vector3::one(), d);
            co_await std::move(shrink);
            if (GameplayEvents::ShowUpgrade) GameplayEvents::ShowUpgrade(true);
        }(area, start, start * m_maxScale, duration));
}

void UpgradeCollider::OnTriggerExit(engine::Collider& other) {
    // Only the leader leaving closes the panel: the crowd's bodies and hands brush in and
    // out of the area all the time while the leader stands on it.
    if (!other.gameObject().CompareTag(CONTROLLER_TAG)) return;
    if (GameplayEvents::ShowUpgrade) GameplayEvents::ShowUpgrade(false);
}
