#include "services/save/analytics.h"

#include "platform/publisher/social_network.h"

void Analytics::Start() {
    engine::SocialNetwork::Init([] { engine::SocialNetwork::ActivateApp(); });
}

void Analytics::OnApplicationPause(bool paused) {
    if (!paused && engine::SocialNetwork::IsInitialized()) engine::SocialNetwork::ActivateApp();
}
