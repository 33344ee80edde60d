#pragma once
// Registers the animation components with the asset loader: "Animator" (the engine's
// animator) and "AnimatorHelper". Idempotent.
void RegisterAnimationComponents();
