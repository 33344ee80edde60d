#pragma once
// The recent real frame rate: the last 20 frame times in a ring, averaged. Reads 0
// until its first tick. The leader pawn switches to its quicker control below 30.
#include <array>

#include "platform/core/field_table.h"
#include "platform/core/singleton_component.h"

class FrameRateMonitor : public engine::SingletonComponent<FrameRateMonitor> {
public:
    static constexpr int kFrames = 20;

    static void DescribeFields(engine::FieldTable<FrameRateMonitor>&) {}

    // Frames per second over the recorded frames.
    float FrameRate() const;
    int recordedFrames() const { return m_count; }
    // Adds one frame of the given real length (the tick does this every frame).
    void Record(float frameSeconds);

protected:
    void Update() override;

private:
    std::array<float, kFrames> m_times{};
    int m_next = 0;
    int m_count = 0;
};
