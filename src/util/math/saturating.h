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

// A 64-bit amount where only 32 bits fit (analytics numbers): held at the limits.
inline int ClampToInt32(int64_t v) {
    if (v > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (v < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

}  // namespace ZBGameplay
