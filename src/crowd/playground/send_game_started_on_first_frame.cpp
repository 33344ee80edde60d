/*
 * Marks itself sent before raising the event, then disables itself, so it fires once.
 */
#include "crowd/playground/send_game_started_on_first_frame.h"

#include "flow/gameplay_events.h"

void SendGameStartedOnFirstFrame::Update() {
    if (m_sent) return;
    m_sent = true;
    GameplayEvents::SendGameStartedEvent();
    SetEnabled(false);
}
