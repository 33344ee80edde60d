#pragma once

namespace engine {

// Registers the publisher layer's components (UIAnimator, PopUpBase) by name and
// lets the sound layer hear about adverts.
void RegisterPublisherComponents();

}  // namespace engine
