#pragma once

namespace tobrel {

// What happens to the strap's connection, as the host reports it to the scene.
enum class HeartSensorEvent {
    Connected,  // a strap is connected and its heart-rate measurements come in
    Lost,       // the connected strap went away (out of range, battery, switched off)
    Failed,     // a connection asked for did not come about (no strap chosen, refused)
};

// A heart-rate sensor of the standard kind (a Bluetooth Low Energy chest strap). The host
// hands each measurement over as the strap sent its bytes (Scene::heartMeasurement) and each
// change of the connection (Scene::heartSensorEvent).
class HeartSensor {
public:
    virtual ~HeartSensor() = default;
    // Whether this host can connect a sensor at all (a browser without Web Bluetooth cannot).
    virtual bool available() const = 0;
    // Lets the user choose a strap and connects it (a user's press must lead to it).
    virtual void connect() = 0;
    // Connects the strap chosen last again, without asking the user.
    virtual void reconnect() = 0;
    virtual void disconnect() = 0;
};

}  // namespace tobrel
