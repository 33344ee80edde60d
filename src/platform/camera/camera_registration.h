#pragma once

namespace engine {

// Registers the follow-camera components (VirtualCamera, CameraBrain) so scenes can name them.
void RegisterCameraComponents();

}  // namespace engine
