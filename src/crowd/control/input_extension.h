#pragma once
// The pointer in screen widths: both coordinates are divided by the width, so a
// distance reads the same along x and y (y is 0 at the bottom, up to the screen's
// height over width at the top).
#include "platform/core/vector.h"

namespace ZBGameplay {

class InputExtension {
public:
    InputExtension() = delete;
    static engine::Vector2 unescaledMousePosition();
};

}  // namespace ZBGameplay
