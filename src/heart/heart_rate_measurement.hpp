#pragma once

// The heart-rate measurement a standard Bluetooth heart-rate sensor notifies: a flags byte,
// the heart rate (8 or 16 bits), the energy expended when present, and any number of RR
// intervals in 1/1024 s, all little-endian.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace tobrel {

struct HeartRateMeasurement {
    int heartRate = 0;  // beats per minute
    // Whether the sensor has skin contact; nothing when the sensor cannot tell.
    std::optional<bool> sensorContact;
    std::optional<int> energyExpended;  // kilojoules since the sensor's last reset
    std::vector<float> rrMilliseconds;  // oldest first
};

// The measurement in `bytes`, or nothing when the packet is shorter than its flags say
// (then `problem` tells why).
std::optional<HeartRateMeasurement> decodeHeartRateMeasurement(std::span<const std::uint8_t> bytes,
                                                               std::string* problem = nullptr);

}  // namespace tobrel
