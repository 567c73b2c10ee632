#pragma once

// Web host: the heart-rate strap, through Web Bluetooth (library_heart.js).
// Implements HeartSensor: the page asks the user to choose a device offering the Heart Rate
// service, connects it and starts the notifications of its measurement characteristic, whose
// bytes come back unchanged (tobrel_web_heart_measurement) to be decoded by the core; the
// connection's changes come back as events. Not implemented: several straps at once.
// Limits: only browsers with Web Bluetooth (Chrome on Android and desktops) can connect, and
// the choice needs a user's press; a reconnection needs none, the device being known.

#include "platform/heart_sensor.hpp"

namespace tobrel::web {

class WebHeartSensor : public HeartSensor {
public:
    bool available() const override;
    void connect() override;
    void reconnect() override;
    void disconnect() override;
};

}  // namespace tobrel::web
