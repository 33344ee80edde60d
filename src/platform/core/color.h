/*
 * A small value type for colour arithmetic. The operators work on all four channels, alpha
 * included, and do not clamp, so a sum or a scaled colour can leave the 0 to 1 range. Both
 * interpolations are built from these operators.
 */
#pragma once
// Linear RGBA colour with float channels, interpolated channel by channel.
#include "platform/core/mathf.h"

namespace engine {

struct Color {
    // Alpha starts at 1, so a default Color is opaque black, not clear.
    float r = 0.0f, g = 0.0f, b = 0.0f, a = 1.0f;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color green() { return {0, 1, 0, 1}; }
    static constexpr Color blue() { return {0, 0, 1, 1}; }
    static constexpr Color yellow() { return {1, 0.92156863f, 0.015686275f, 1}; }

    constexpr Color operator+(Color o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    constexpr Color operator-(Color o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
    constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    constexpr Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    // Compares the floats exactly, so colours that differ only by rounding are unequal.
    constexpr bool operator==(const Color&) const = default;

    // Extrapolates when t is outside 0 to 1: from 0.2 to 0.6 with t = 1.5 gives 0.8, where Lerp
    // stops at 0.6.
    static Color LerpUnclamped(Color x, Color y, float t) { return x + (y - x) * t; }
    static Color Lerp(Color x, Color y, float t) { return LerpUnclamped(x, y, Mathf::Clamp01(t)); }
    Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
};

}  // namespace engine
