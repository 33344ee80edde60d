#pragma once
// The upgrade area of a stage: when the player's controller (the collider tagged
// "Controller") steps in, the area grows and shrinks back once, then the game
// screen's upgrade panel opens (ShowUpgrade true); the controller leaving the area
// closes it again (ShowUpgrade false). Sizes and timing come from the tuning.
#include "platform/core/component.h"

class UpgradeCollider : public engine::Component {
public:
    static constexpr const char* CONTROLLER_TAG = "Controller";

    float tweenDuration() const { return m_upgradeAreaTweenDuration; }
    float maxScale() const { return m_maxScale; }

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

protected:
    void Awake() override;

private:
    float m_upgradeAreaTweenDuration = 0.0f;
    float m_maxScale = 1.0f;
    engine::TaskHandle m_pulse;
};
