#pragma once

namespace engine {

// Registers the publisher layer's components (UIAnimator, PopUpBase) by name.
void RegisterPublisherComponents();

}  // namespace engine
