/*
 * Awake saves the time scale before zeroing it, Update zeroes it again in case other code has
 * changed it, and OnDestroy puts the saved value back.
 */
#include "items/props/time_stopper.h"

#include "platform/core/world.h"

void TimeStopper::Awake() {
    m_timeScale = world().time().timeScale;
    world().time().timeScale = 0.0f;
}

void TimeStopper::Update() { world().time().timeScale = 0.0f; }

void TimeStopper::OnDestroy() { world().time().timeScale = m_timeScale; }
