/*
 * Adds two engine components and the project's AnimatorHelper to the shared registry, each under a
 * string that stays the same if the C++ class is renamed.
 */
#include "util/animation/animation_registration.h"

#include "platform/anim/animator.h"
#include "platform/anim/playable_director.h"
#include "platform/core/component_registry.h"
#include "util/animation/animator_helper.h"

void RegisterAnimationComponents() {
    auto& registry = engine::ComponentRegistry::Get();
    registry.Register<engine::Animator>("Animator");
    registry.Register<ZBGameplay::AnimatorHelper>("AnimatorHelper");
    registry.Register<engine::PlayableDirector>("PlayableDirector");
}
