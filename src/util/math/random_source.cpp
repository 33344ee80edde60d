/*
 * Looks up the current world on every call, so a change of world takes effect at once.
 */
#include "util/math/random_source.h"

#include "platform/core/world.h"

namespace ZBGameplay {

engine::Random& ToolkitRandom() {
    if (engine::World* world = engine::World::Current()) return world->random();
    static engine::Random fallback;
    return fallback;
}

}  // namespace ZBGameplay
