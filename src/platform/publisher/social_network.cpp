/*
 * Keeps an initialised flag and an activation count for the whole process; Init sets the flag and
 * runs its callback before returning.
 */
#include "platform/publisher/social_network.h"

namespace engine {
namespace {
bool g_initialised = false;
int g_activations = 0;
}  // namespace

void SocialNetwork::Init(std::function<void()> onInitialised) {
    g_initialised = true;
    if (onInitialised) onInitialised();
}
bool SocialNetwork::IsInitialized() { return g_initialised; }
void SocialNetwork::ActivateApp() {
    // Activations before Init are not counted.
    if (g_initialised) ++g_activations;
}
int SocialNetwork::ActivationCount() { return g_activations; }
void SocialNetwork::Reset() {
    g_initialised = false;
    g_activations = 0;
}

}  // namespace engine
