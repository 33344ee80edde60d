/*
 * Passes the airplane-mode question straight to the device on each call.
 */
#include "services/http/network_settings.h"

#include "platform/device/network_state.h"

bool NetworkSettings::IsAirplaneMode() { return engine::Device::IsAirplaneMode(); }
