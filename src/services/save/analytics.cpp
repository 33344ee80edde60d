/*
 * Ties the frame rate and activation reports to component callbacks.
 */
#include "services/save/analytics.h"

#include "platform/core/world.h"
#include "platform/publisher/social_network.h"

void Analytics::Awake() { world().time().targetFrameRate = TARGET_FRAME_RATE; }

void Analytics::Start() {
    engine::SocialNetwork::Init([] { engine::SocialNetwork::ActivateApp(); });
}

void Analytics::OnApplicationPause(bool paused) {
    // A resume before initialisation reports nothing here; the Init callback does it later.
    if (!paused && engine::SocialNetwork::IsInitialized()) engine::SocialNetwork::ActivateApp();
}
