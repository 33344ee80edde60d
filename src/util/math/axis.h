#pragma once
// The local axis a self-animating component works along.
#include <array>
#include <utility>

#include "platform/core/field_codec.h"

namespace ZBGameplay {

enum class Axis { X = 0, Y = 1, Z = 2 };

}  // namespace ZBGameplay

template <>
struct engine::EnumNames<ZBGameplay::Axis> {
    static constexpr bool defined = true;
    static constexpr std::array<std::pair<ZBGameplay::Axis, const char*>, 3> values{{
        {ZBGameplay::Axis::X, "X"},
        {ZBGameplay::Axis::Y, "Y"},
        {ZBGameplay::Axis::Z, "Z"},
    }};
};
