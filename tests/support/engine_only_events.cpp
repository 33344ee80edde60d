// The engine's test binary links no game: it has no game events to check.
#include "support/invariants.h"

namespace testing_support {
const std::vector<StaticEvent>& GameStaticEvents() {
    static const std::vector<StaticEvent> none;
    return none;
}
}  // namespace testing_support
