#pragma once
// Sliding front doors: on OpenFrontDoors the first two doors slide apart along their
// local x, by the opening curve's fraction of m_openingDistance, over m_openingDuration.
// Doors beyond the second are decoration and do not move.
#include <vector>

#include "flow/events/subscription.h"
#include "platform/anim/animation_curve.h"
#include "platform/core/component.h"
#include "platform/core/field_table.h"
#include "platform/core/game_object.h"
#include "platform/core/vector.h"

class FrontDoors : public engine::Component {
public:
    static void DescribeFields(engine::FieldTable<FrontDoors>& t);

    float openingProgress() const { return m_timer; }
    // Also bound in level data: a sensor in front of the doors opens them for the crowd.
    void OnOpenFrontDoors();

    std::vector<engine::Handle<engine::GameObject>> m_doors;  // the first two are the left and right door
    engine::Vector3 m_openingDirection;                       // kept for the level data; the doors slide along local x
    float m_openingDistance = 1.0f;
    float m_openingDuration = 1.0f;
    engine::AnimationCurve m_openingCurve;

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    float m_timer = 1.0f;  // 1: at rest
    std::vector<engine::Vector3> m_initialPositions;
    SubscriptionSet m_events;
};
