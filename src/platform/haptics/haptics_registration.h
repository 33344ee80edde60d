#pragma once

namespace ZBHaptics {

// Registers HapticsManager so a scene may place it (the publisher layer otherwise
// makes one on first use).
void RegisterHapticsComponents();

}  // namespace ZBHaptics
