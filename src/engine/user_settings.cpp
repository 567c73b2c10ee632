#include "engine/user_settings.hpp"

#include <algorithm>
#include <cmath>

namespace tobrel {

namespace {

// Nearest integer of a double, halves to the even neighbour.
double roundHalfEven(double product) {
    const double i = std::trunc(product);
    const double f = product - i;
    if (f == 0.5) return std::fmod(i, 2.0) == 0.0 ? i : i + 1.0;
    if (f == -0.5) return std::fmod(i, 2.0) == 0.0 ? i : i - 1.0;
    return product >= 0.0 ? std::floor(product + 0.5) : std::ceil(product - 0.5);
}

}  // namespace

UserSettings::UserSettings(std::string versionNumber) : m_versionNumber(std::move(versionNumber)) {}

float UserSettings::roundToQuarter(float number) {
    const float product = number * 4.0f;
    return static_cast<float>(roundHalfEven(static_cast<double>(product)) * 0.25);
}

float UserSettings::roundToDecimal(float number) {
    const float product = number * 10.0f;
    return static_cast<float>(roundHalfEven(static_cast<double>(product)) / 10.0);
}

void UserSettings::incrementFrequency() {
    m_frequency = std::min(roundToQuarter(m_frequency + FREQUENCY_UI_INCREMENT), MAX_FREQUENCY);
}

void UserSettings::decrementFrequency() {
    m_frequency = std::max(roundToQuarter(m_frequency - FREQUENCY_UI_INCREMENT), MIN_FREQUENCY);
}

void UserSettings::incrementTargetFrequency() {
    if (m_mode != Mode::Target) return;
    m_targetFrequency = std::min(roundToQuarter(m_targetFrequency + FREQUENCY_UI_INCREMENT), MAX_FREQUENCY);
}

void UserSettings::decrementTargetFrequency() {
    if (m_mode != Mode::Target) return;
    m_targetFrequency = std::max(roundToQuarter(m_targetFrequency - FREQUENCY_UI_INCREMENT), MIN_FREQUENCY);
}

void UserSettings::incrementDuration() {
    m_duration = std::min(m_duration + UI_TIME_UNIT, MAX_DURATION);
}

void UserSettings::incrementSteadyDuration() {
    m_steadyDuration = std::min(m_steadyDuration + UI_TIME_UNIT, MAX_DURATION);
}

void UserSettings::decrementDuration(float elapsedTime) {
    // The first value of Duration - 60, Duration, Duration + 60... strictly above the elapsed time.
    int c = m_duration - UI_TIME_UNIT;
    while (static_cast<float>(c) <= elapsedTime) c += UI_TIME_UNIT;
    m_duration = std::max(c, MIN_DURATION);
}

void UserSettings::decrementSteadyDuration(float elapsedTime) {
    int c = m_steadyDuration - UI_TIME_UNIT;
    if (elapsedTime > static_cast<float>(m_duration)) {
        const float steadyElapsed = elapsedTime - static_cast<float>(m_duration);
        while (static_cast<float>(c) <= steadyElapsed) c += UI_TIME_UNIT;
    }
    m_steadyDuration = std::max(c, MIN_DURATION);
}

void UserSettings::incrementInhDuration() {
    m_inhDur = std::min(roundToDecimal(m_inhDur + PHASE_DURATION_INCREMENT), MAX_PHASE_DURATION);
}

void UserSettings::decrementInhDuration() {
    m_inhDur = std::max(roundToDecimal(m_inhDur - PHASE_DURATION_INCREMENT), MIN_PHASE_DURATION);
}

void UserSettings::incrementExhDuration() {
    m_exhDur = std::min(roundToDecimal(m_exhDur + PHASE_DURATION_INCREMENT), MAX_PHASE_DURATION);
}

void UserSettings::decrementExhDuration() {
    m_exhDur = std::max(roundToDecimal(m_exhDur - PHASE_DURATION_INCREMENT), MIN_PHASE_DURATION);
}

}  // namespace tobrel
