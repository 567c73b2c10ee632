/*
 * Decodes one Bluetooth heart-rate packet. The flags byte tells which fields follow and how wide
 * they are, and a cursor then walks through rate, energy and intervals in that order. Lengths are
 * checked before the bytes are read, and a mismatch gives no measurement, only a reason.
 */
#include "heart/heart_rate_measurement.hpp"

namespace tobrel {

namespace {

constexpr std::uint8_t RATE_IS_16_BITS = 1u << 0;
constexpr std::uint8_t CONTACT_DETECTED = 1u << 1;
constexpr std::uint8_t CONTACT_SUPPORTED = 1u << 2;
constexpr std::uint8_t ENERGY_PRESENT = 1u << 3;
constexpr std::uint8_t RR_PRESENT = 1u << 4;
// RR intervals count in 1/1024 s.
constexpr float RR_UNITS_PER_SECOND = 1024.0f;

// Low byte first: 0x2C, 0x01 gives 300. The caller must have checked that both bytes exist.
int uint16At(std::span<const std::uint8_t> bytes, std::size_t at) {
    return bytes[at] | (bytes[at + 1] << 8);
}

std::nullopt_t truncated(std::string* problem, const std::string& why) {
    if (problem != nullptr) *problem = why;
    return std::nullopt;
}

}  // namespace

std::optional<HeartRateMeasurement> decodeHeartRateMeasurement(std::span<const std::uint8_t> bytes,
                                                               std::string* problem) {
    if (bytes.empty()) return truncated(problem, "an empty packet");
    const std::uint8_t flags = bytes[0];
    const std::size_t rateSize = (flags & RATE_IS_16_BITS) != 0 ? 2 : 1;
    const std::size_t energySize = (flags & ENERGY_PRESENT) != 0 ? 2 : 0;
    std::size_t at = 1;
    if (bytes.size() < at + rateSize + energySize) {
        return truncated(problem, std::to_string(bytes.size()) + " bytes, fewer than its flags need");
    }
    HeartRateMeasurement m;
    m.heartRate = rateSize == 2 ? uint16At(bytes, at) : bytes[at];
    at += rateSize;
    // Stays empty when the sensor does not support contact detection, which differs from false.
    if ((flags & CONTACT_SUPPORTED) != 0) m.sensorContact = (flags & CONTACT_DETECTED) != 0;
    if (energySize != 0) {
        m.energyExpended = uint16At(bytes, at);
        at += energySize;
    }
    if ((flags & RR_PRESENT) != 0) {
        const std::size_t rest = bytes.size() - at;
        // With the flag set, no bytes or an odd number refuses the whole packet, its heart rate
        // included.
        if (rest == 0 || rest % 2 != 0) {
            return truncated(problem, "its RR intervals take " + std::to_string(rest) + " bytes");
        }
        for (; at < bytes.size(); at += 2) {
            // From 1/1024 s to milliseconds: 768 becomes 750.
            m.rrMilliseconds.push_back(static_cast<float>(uint16At(bytes, at)) * 1000.0f /
                                       RR_UNITS_PER_SECOND);
        }
    }
    return m;
}

}  // namespace tobrel
