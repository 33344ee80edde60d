/*
 * Slides two doors apart on an event. Awake records the closed positions, the event sets m_timer
 * to 0, and Update advances it to 1, placing the doors from the recorded positions each time so
 * that no error builds up.
 */
#include "items/props/front_doors.h"

#include <algorithm>

#include "flow/gameplay_events.h"
#include "platform/core/world.h"

void FrontDoors::DescribeFields(engine::FieldTable<FrontDoors>& t) {
    t.RequiredField("m_doors", &FrontDoors::m_doors)
        .Field("m_openingDirection", &FrontDoors::m_openingDirection)
        .Field("m_openingDistance", &FrontDoors::m_openingDistance)
        .Field("m_openingDuration", &FrontDoors::m_openingDuration)
        .RequiredField("m_openingCurve", &FrontDoors::m_openingCurve);
}

void FrontDoors::Awake() {
    m_events += GameplayEvents::OpenFrontDoors.Connect(BasicDelegate::Bind<&FrontDoors::OnOpenFrontDoors>(this));
    m_initialPositions.clear();
    for (const auto& door : m_doors) {
        // A missing door still takes a slot, which keeps the indices in step with m_doors.
        m_initialPositions.push_back(door ? door->transform().localPosition() : engine::Vector3::zero());
    }
}

void FrontDoors::OnDestroy() { m_events.reset(); }

// A second raise while opening starts again from closed.
void FrontDoors::OnOpenFrontDoors() { m_timer = 0.0f; }

void FrontDoors::Update() {
    if (m_timer >= 1.0f) return;
    const float duration = m_openingDuration > 0.0f ? m_openingDuration : 0.0f;
    // A duration of zero or less finishes in this one update. The clamp to exactly 1 lets the
    // curve's end value be applied before the next update returns early.
    m_timer = duration > 0.0f ? std::min(1.0f, m_timer + world().time().deltaTime / duration) : 1.0f;
    const float opened = m_openingCurve.Evaluate(m_timer) * m_openingDistance;
    const size_t moved = std::min<size_t>(2, std::min(m_doors.size(), m_initialPositions.size()));
    for (size_t i = 0; i < moved; ++i) {
        engine::GameObject* door = m_doors[i].get();
        if (!door) continue;
        engine::Vector3 p = door->transform().localPosition();
        p.x = m_initialPositions[i].x + (i == 0 ? -opened : opened);
        door->transform().SetLocalPosition(p);
    }
}
