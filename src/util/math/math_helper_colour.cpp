/*
 * Makes random colours and converts colours to and from hex text. Random colours are drawn as hue,
 * saturation and value, then turned into RGB by HsvToRgb. Parsing goes through HexDigit and
 * formatting through ChannelByte, both working in steps of 1/255, so a colour written as text and
 * read back may differ slightly.
 */
#include <cmath>
#include <cstdint>

#include "platform/core/mathf.h"
#include "util/math/math_helper.h"
#include "util/math/random_source.h"

namespace ZBGameplay::MathHelper {

using engine::Color;
namespace Mathf = engine::Mathf;

namespace {

Color HsvToRgb(float h, float s, float v) {
    // Only the fractional part of the hue counts, so 1.25 equals 0.25. Hue 0.5 gives h6 = 3,
    // sector 3, f = 0; with s = 0.5 and v = 1 the result is (0.5, 1, 1).
    float h6 = (h - std::floor(h)) * 6.0f;
    // A tiny negative hue can round up to a full 6 here; the modulo returns it to sector 0.
    int sector = static_cast<int>(h6) % 6;
    float f = h6 - std::floor(h6);
    float p = v * (1.0f - s);
    float q = v * (1.0f - s * f);
    float t = v * (1.0f - s * (1.0f - f));
    switch (sector) {
        case 0: return {v, t, p, 1.0f};
        case 1: return {q, v, p, 1.0f};
        case 2: return {p, v, t, 1.0f};
        case 3: return {p, q, v, 1.0f};
        case 4: return {t, p, v, 1.0f};
        default: return {v, p, q, 1.0f};
    }
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// NaN reads as 0: the clamp lets it through, and converting it to an integer is undefined.
uint8_t ChannelByte(float channel) {
    if (!(channel > 0.0f)) return 0;
    // Clamping before scaling keeps the rounded value within 0 to 255, so the cast loses nothing.
    return static_cast<uint8_t>(Mathf::RoundToInt(Mathf::Clamp01(channel) * 255.0f));
}

}  // namespace

Color MakeRandomColour() { return MakeRandomColour(ToolkitRandom()); }

Color MakeRandomColour(engine::Random& random) {
    // The draw order of hue, saturation and value is part of what a seed reproduces.
    float hue = random.Range(0.0f, 0.8f);
    float saturation = random.Range(0.5f, 0.8f);
    float value = random.Range(0.8f, 1.0f);
    return HsvToRgb(hue, saturation, value);
}

Color HexToColor(std::string_view hexCode) {
    const size_t n = hexCode.size();
    // This check also bounds the writes to digits, which holds eight entries.
    if (n != 3 && n != 4 && n != 6 && n != 8) return Color::clear();
    int digits[8];
    for (size_t i = 0; i < n; ++i) {
        digits[i] = HexDigit(hexCode[i]);
        if (digits[i] < 0) return Color::clear();
    }
    // Alpha starts opaque because the three- and six-digit forms never overwrite it.
    float channels[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    const bool shortForm = n <= 4;
    const size_t count = shortForm ? n : n / 2;
    for (size_t c = 0; c < count; ++c) {
        // A short-form digit stands for itself twice: "F" is 0xFF.
        int value = shortForm ? digits[c] * 17 : digits[2 * c] * 16 + digits[2 * c + 1];
        channels[c] = static_cast<float>(value) / 255.0f;
    }
    return {channels[0], channels[1], channels[2], channels[3]};
}

std::string ColorToHex(Color colour) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    const uint8_t bytes[4] = {ChannelByte(colour.r), ChannelByte(colour.g), ChannelByte(colour.b),
                              ChannelByte(colour.a)};
    std::string out(8, '0');
    for (int i = 0; i < 4; ++i) {
        // The high half of the byte comes first: 128 is written as "80".
        out[static_cast<size_t>(2 * i)] = kDigits[bytes[i] >> 4];
        out[static_cast<size_t>(2 * i + 1)] = kDigits[bytes[i] & 0xF];
    }
    return out;
}

bool AreColoursEqual(Color colour1, Color colour2, float tolerance) {
    // The comparison is strict, so a tolerance of 0 rejects even identical colours.
    return std::fabs(colour1.r - colour2.r) < tolerance && std::fabs(colour1.g - colour2.g) < tolerance &&
           std::fabs(colour1.b - colour2.b) < tolerance && std::fabs(colour1.a - colour2.a) < tolerance;
}

}  // namespace ZBGameplay::MathHelper
