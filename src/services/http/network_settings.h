#pragma once
// Whether the device is cut off from every network.
class NetworkSettings {
public:
    virtual ~NetworkSettings() = default;
    // True exactly when no network at all can be reached.
    virtual bool IsAirplaneMode();
};
