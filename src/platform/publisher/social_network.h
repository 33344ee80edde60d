#pragma once
// The social-network facility the game reports app activations to. On the desktop
// there is no network behind it: initialising succeeds at once and activations are
// only counted, so the start-up flow runs the same way everywhere.
#include <functional>

namespace engine {

class SocialNetwork {
public:
    static void Init(std::function<void()> onInitialised = {});
    static bool IsInitialized();
    static void ActivateApp();
    static int ActivationCount();
    // Back to "never initialised", for tests.
    static void Reset();
};

}  // namespace engine
