#pragma once
// Holds game time still for as long as it exists, then gives back the time scale it
// found. Real-time waits keep running meanwhile.
#include "platform/core/component.h"
#include "platform/core/field_table.h"

class TimeStopper : public engine::Component {
public:
    static void DescribeFields(engine::FieldTable<TimeStopper>&) {}
    float restoredTimeScale() const { return m_timeScale; }

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    float m_timeScale = 1.0f;
};
