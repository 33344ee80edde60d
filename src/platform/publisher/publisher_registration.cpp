#include "platform/publisher/publisher_registration.h"

#include "platform/core/component_registry.h"
#include "platform/publisher/orvane.h"
#include "platform/publisher/orvane_audio.h"
#include "platform/publisher/pop_up_base.h"
#include "platform/publisher/ui_animator.h"

namespace engine {

void RegisterPublisherComponents() {
    ComponentRegistry& registry = ComponentRegistry::Get();
    registry.Register<UIAnimator>("UIAnimator");
    registry.Register<PopUpBase>("PopUpBase");

    // Sound goes quiet while an advert plays and comes back as the flags say.
    Orvane::Ads().SetAdListener({[] { Orvane::Audio().HandleAdStartedShow(); },
                                 [](const std::string& placement) { Orvane::Audio().HandleAdShown(placement); },
                                 [] { Orvane::Audio().HandleAdFailedShow(); }});
}

}  // namespace engine
