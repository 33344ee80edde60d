#pragma once
// Sums of 64-bit amounts (money, resources) that stop at the limits instead of wrapping.
#include <cstdint>
#include <limits>

namespace ZBGameplay {

inline int64_t SaturatingAdd(int64_t a, int64_t b) {
    int64_t sum;
    if (__builtin_add_overflow(a, b, &sum)) {
        return b < 0 ? std::numeric_limits<int64_t>::min() : std::numeric_limits<int64_t>::max();
    }
    return sum;
}

}  // namespace ZBGameplay
