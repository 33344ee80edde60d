/*
 * Forwards each pointer query, index unchanged, to the publisher layer's core object; nothing is
 * cached here, so each call asks afresh.
 */
#include "crowd/control/zb_input.h"

#include "platform/publisher/orvane.h"

namespace ZBGameplay {

bool ZBInput::GetMouseButtonDown(int fingerIndex) { return engine::Orvane::Core().GetMouseButtonDown(fingerIndex); }

bool ZBInput::GetMouseButton(int fingerIndex) { return engine::Orvane::Core().GetMouseButton(fingerIndex); }

bool ZBInput::GetMouseButtonUp(int fingerIndex) { return engine::Orvane::Core().GetMouseButtonUp(fingerIndex); }

}  // namespace ZBGameplay
