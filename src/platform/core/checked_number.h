#pragma once
// Converting a floating-point value to an integer type is undefined behaviour when the
// truncated value does not fit. Values from outside the program (assets, the command
// line, a caller's settings) pass through these checks first.
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <sstream>
#include <string>
#include <type_traits>

namespace engine {

// True when v truncated toward zero fits in T (never for NaN or infinities).
template <class T>
bool FitsInteger(double v) {
    static_assert(std::is_integral_v<T>);
    if (!std::isfinite(v)) return false;
    // 2^digits is exact in a double for every integer type, unlike the type's maximum.
    double upper = 1.0;
    for (int i = 0; i < std::numeric_limits<T>::digits; ++i) upper *= 2.0;
    const double lower = std::is_signed_v<T> ? -upper : 0.0;
    // Truncation toward zero: anything above lower - 1 and below upper lands inside.
    return v > lower - 1.0 && v < upper;
}

// v truncated, or nothing when it would not fit.
template <class T>
std::optional<T> ToInteger(double v) {
    if (!FitsInteger<T>(v)) return std::nullopt;
    return static_cast<T>(v);
}

// v truncated and held inside T's range (NaN gives 0): for values shown, never stored.
template <class T>
T SaturatingInteger(double v) {
    if (std::isnan(v)) return T{0};
    if (FitsInteger<T>(v)) return static_cast<T>(v);
    return v < 0 ? std::numeric_limits<T>::min() : std::numeric_limits<T>::max();
}

// A number as a person would write it in a message: 1e+308, 0.25, 42.
inline std::string NumberText(double v) {
    std::ostringstream out;
    out.precision(15);
    out << v;
    return out.str();
}

}  // namespace engine
