#pragma once
// The random source behind the toolkit's helpers that take no explicit one: the
// current world's seeded source, so a seeded run repeats itself.
#include "platform/core/random.h"

namespace ZBGameplay {

// The current world's source; a process-wide fallback when no world exists.
engine::Random& ToolkitRandom();

}  // namespace ZBGameplay
