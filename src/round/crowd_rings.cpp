/*
 * Turns a pawn's number into a flat offset by walking outwards ring by ring.
 */
#include "round/crowd_rings.h"

#include <cmath>
#include <iterator>
#include <numbers>

namespace crowd_rings {

// Place 9 leaves j = 1 on ring 2 of 10: 36 degrees, radius 2.
engine::Vector3 Offset(int place) {
    int j = place < 0 ? 0 : place;
    int ring = 1;
    int size = RING_SIZES[0];
    for (int k = 0; j >= size; ++k) {
        j -= size;
        ++ring;
        size = k + 1 < static_cast<int>(std::size(RING_SIZES)) ? RING_SIZES[k + 1] : OUTER_RING_SIZE;
    }
    const double angle = 2.0 * std::numbers::pi / size * j;
    return {static_cast<float>(std::cos(angle) * ring), 0.0f, static_cast<float>(std::sin(angle) * ring)};
}

}  // namespace crowd_rings
