#include "util/math/utils.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace ZBGameplay::Utils {

float Lerp(float a, float b, float p) { return a + (b - a) * p; }
engine::Vector2 Lerp(engine::Vector2 a, engine::Vector2 b, float p) { return a + (b - a) * p; }
engine::Vector3 Lerp(engine::Vector3 a, engine::Vector3 b, float p) { return a + (b - a) * p; }

float UnwindAngle(float a) {
    if (!std::isfinite(a)) return std::numeric_limits<float>::quiet_NaN();
    // Whole turns are taken off at once, so a huge angle costs no more than a small one;
    // in double the subtraction is exact, giving the same result as one turn at a time.
    double d = a;
    if (d > 180.0) {
        d -= 360.0 * std::ceil((d - 180.0) / 360.0);
    } else if (d < -180.0) {
        d += 360.0 * std::ceil((-180.0 - d) / 360.0);
    }
    float r = static_cast<float>(d);
    if (r > 180.0f) r -= 360.0f;
    if (r < -180.0f) r += 360.0f;
    return r;
}

float EvaluateLerpCurve(std::span<const float> keys, std::span<const float> values, float inKey) {
    const size_t count = std::min(keys.size(), values.size());
    for (size_t i = 0; i + 1 < count; ++i) {
        if (keys[i] <= inKey && inKey < keys[i + 1]) {
            return values[i] + (inKey - keys[i]) / (keys[i + 1] - keys[i]) * (values[i + 1] - values[i]);
        }
    }
    return 0.0f;
}

std::string OrdinalNumber(int n) {
    std::string text = std::to_string(n);
    const int lastTwo = n % 100;
    if (lastTwo >= 11 && lastTwo <= 13) return text + "th";
    switch (n % 10) {
        case 1: return text + "st";
        case 2: return text + "nd";
        case 3: return text + "rd";
        default: return text + "th";
    }
}

}  // namespace ZBGameplay::Utils
