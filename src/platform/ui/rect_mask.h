#pragma once
// Clips everything below its object to its rectangle, in drawing and in hit tests
// (scrolling lists, bars that reveal their content).
#include "platform/core/component.h"

namespace engine {

class RectMask2D : public Component {};

}  // namespace engine
