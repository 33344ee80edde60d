#pragma once
// The history both speed recorders keep: distance per quarter-second bucket over the
// last minute, in a ring. A frame's distance goes into the bucket being filled; the
// average only ever counts completed buckets.
#include "platform/core/component.h"
#include "platform/core/field_table.h"

namespace ZBGameplay {

class BucketedSpeedRecorder : public engine::Component {
public:
    static constexpr float MAX_DURATION_RECORDED = 60.0f;
    static constexpr float BUCKET_DURATION = 0.25f;
    static constexpr int MAX_BUCKETS = 240;  // MAX_DURATION_RECORDED / BUCKET_DURATION

    // Average speed (world units per second) over about the last `time` seconds of
    // completed buckets; 0 until the first bucket completes. At most 239 buckets count.
    float AverageSpeedOverTime(float time) const;

    int BucketIndex() const { return m_bucketIndex; }
    float TimeRecorded() const { return m_timeRecorded; }
    float Bucket(int bucketNumber) const;

protected:
    // A negative or non-finite time step counts as no time at all.
    static float UsableTimeStep(float deltaTime);
    // Adds one frame of `distance` covered in `deltaTime` seconds.
    void RecordDistance(float distance, float deltaTime);
    // Forgets the history but not the time recorded.
    void ResetBuckets();
    void OnEnable() override { ResetBuckets(); }

private:
    static int Slot(int bucketNumber) { return bucketNumber % MAX_BUCKETS; }

    float m_buckets[MAX_BUCKETS] = {};
    int m_bucketIndex = 0;
    float m_timeRecorded = 0.0f;
};

}  // namespace ZBGameplay
