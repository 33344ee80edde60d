/*
 * Spreads one analytics event over the button's life, with m_evKey linking the two ends. Start
 * opens it with the progress of that moment, the click listener from Awake only raises m_accepted,
 * and OnDestroy fills in the outcome and closes it.
 */
#include "economy/upgrades/in_game_rv_offered_analytics_button.h"

#include "platform/core/game_object.h"
#include "platform/publisher/generic_event.h"
#include "platform/publisher/orvane.h"
#include "platform/ui/selectable.h"

namespace ZBGameplay {

void InGameRVOfferedAnalyticsButton::Awake() {
    engine::Button* button = gameObject().GetComponent<engine::Button>();
    if (!button) return;
    // The listener holds a handle, not a bare pointer, so a click after this component has gone
    // does nothing.
    engine::Handle<InGameRVOfferedAnalyticsButton> self(this);
    button->onClick().AddListener([self] {
        if (InGameRVOfferedAnalyticsButton* b = self.get()) b->m_accepted = true;
    });
}

void InGameRVOfferedAnalyticsButton::Start() {
    engine::ProgressManager& progress = engine::Orvane::GameCore().ProgressManager();
    engine::GenericEvent event(EVENT_NAME);
    event.SetIntParam(0, progress.GetCurrentLevel());
    event.SetIntParam(1, progress.GetCurrentStage());
    m_evKey = engine::Orvane::Analytics().AddEventWithKey(std::move(event));
}

void InGameRVOfferedAnalyticsButton::OnDestroy() {
    // A negative key means Start never opened an event, so there is nothing to close.
    if (m_evKey < 0) return;
    engine::OrvaneAnalytics& analytics = engine::Orvane::Analytics();
    if (engine::GenericEvent* event = analytics.GetOrJoinEventWithKey(m_evKey)) {
        event->SetStringParam(0, m_offerReward);
        event->SetBoolParam(0, m_accepted);
        analytics.CloseEventWithKey(m_evKey);
    }
    m_evKey = -1;
}

}  // namespace ZBGameplay
