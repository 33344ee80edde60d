#pragma once
// Registers the animation components with the asset loader: "Animator" (the engine's
// animator), "AnimatorHelper" and "PlayableDirector" (timelines). Idempotent.
void RegisterAnimationComponents();
