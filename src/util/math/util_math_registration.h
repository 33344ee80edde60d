#pragma once
// Registers the toolkit's math and recorder components with the asset loader:
// Oscillate, Rotate, SpeedRecorder, MovementRecorder. Idempotent.
void RegisterUtilMathComponents();
