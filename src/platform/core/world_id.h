#pragma once
#include "platform/core/slot_id.h"

namespace engine {

class World;
// Names a world the way ObjectId names an object, so a service that remembers "the
// world I was set up for" can tell it from a new world that reuses the old address.
using WorldId = SlotId<World>;

}  // namespace engine
