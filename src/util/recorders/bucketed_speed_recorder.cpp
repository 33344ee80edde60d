#include "util/recorders/bucketed_speed_recorder.h"

#include <algorithm>
#include <cmath>

namespace ZBGameplay {

float BucketedSpeedRecorder::UsableTimeStep(float deltaTime) {
    // As the world treats its own frame time; one NaN would otherwise stop the clock for good.
    return deltaTime >= 0.0f && std::isfinite(deltaTime) ? deltaTime : 0.0f;
}

void BucketedSpeedRecorder::RecordDistance(float distance, float deltaTime) {
    deltaTime = UsableTimeStep(deltaTime);
    m_buckets[Slot(m_bucketIndex)] += distance;
    m_timeRecorded += deltaTime;
    // Capped before converting: past the int range the conversion is undefined.
    constexpr float kLastBucketNumber = 2147483520.0f;  // the largest float below 2^31
    const float elapsedBuckets = m_timeRecorded / BUCKET_DURATION;
    const int bucketNow =
        elapsedBuckets < kLastBucketNumber ? static_cast<int>(elapsedBuckets) : static_cast<int>(kLastBucketNumber);
    if (m_bucketIndex < bucketNow) {
        // Every bucket entered is cleared, including any a long frame skips over: left
        // alone they would still hold a lap-old distance and pass it off as recent.
        const int cleared = std::min(bucketNow - m_bucketIndex, MAX_BUCKETS);
        for (int i = 0; i < cleared; ++i) m_buckets[Slot(bucketNow - i)] = 0.0f;
        m_bucketIndex = bucketNow;
    }
}

void BucketedSpeedRecorder::ResetBuckets() {
    std::fill(std::begin(m_buckets), std::end(m_buckets), 0.0f);
    m_bucketIndex = 0;
}

float BucketedSpeedRecorder::AverageSpeedOverTime(float time) const {
    // Worked in float and capped before converting, so huge, negative or NaN requests
    // cannot overflow the conversion.
    float wanted = std::trunc(time / BUCKET_DURATION) + 1.0f;
    if (!(wanted > 0.0f)) return 0.0f;
    const int n = wanted >= static_cast<float>(MAX_BUCKETS - 1) ? MAX_BUCKETS - 1 : static_cast<int>(wanted);
    const int b = std::min(m_bucketIndex, n);
    if (b <= 0) return 0.0f;
    float sum = 0.0f;
    for (int i = 1; i <= b; ++i) sum += m_buckets[Slot(m_bucketIndex - i)];
    return sum / (static_cast<float>(b) * BUCKET_DURATION);
}

float BucketedSpeedRecorder::Bucket(int bucketNumber) const {
    return bucketNumber < 0 ? 0.0f : m_buckets[Slot(bucketNumber)];
}

}  // namespace ZBGameplay
