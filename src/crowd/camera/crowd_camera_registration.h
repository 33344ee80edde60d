#pragma once

// Registers CameraController and CameraAutoFit so scenes can name them.
void RegisterCrowdCameraComponents();
