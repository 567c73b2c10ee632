/*
 * Steps the stored settings up or down and pulls out-of-range values back to their limits. A
 * frequency or phase step adds its increment, snaps the sum to a grid through roundedOnGrid and
 * only then applies the limit on the side it moves towards. Steps on whole seconds have no grid:
 * they saturate or count in double first, so the limit is applied to a number that has not
 * wrapped. The steps write the fields directly and report nothing, while clampToLimits lists what
 * it altered.
 */
#include "engine/user_settings.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <sstream>
#include <type_traits>

namespace tobrel {

namespace {

// Nearest integer of a double, halves to the even neighbour.
double roundHalfEven(double product) {
    // trunc keeps the sign, so f has the sign of product and both halves need a test: 2.5 gives 2,
    // 3.5 gives 4 and -3.5 gives -4.
    const double i = std::trunc(product);
    const double f = product - i;
    if (f == 0.5) return std::fmod(i, 2.0) == 0.0 ? i : i + 1.0;
    if (f == -0.5) return std::fmod(i, 2.0) == 0.0 ? i : i - 1.0;
    return product >= 0.0 ? std::floor(product + 0.5) : std::ceil(product - 0.5);
}

// A stored whole number plus one step, saturated at the top of the int range.
int addStep(int value, int step) {
    // Compares against max - step because value + step could itself overflow, which is undefined
    // for int. The step must not be negative.
    return value > std::numeric_limits<int>::max() - step ? std::numeric_limits<int>::max() : value + step;
}

// The first of c, c + 60, c + 120... strictly above `elapsed`, counted wide so that it never
// wraps round; when no such int exists, the largest one. A long way below, it jumps to the
// last step not above `elapsed` first.
int firstStepAbove(int c, float elapsed) {
    // A double holds every int exactly, so steps past the int range stay exact.
    constexpr double STEP = UserSettings::UI_TIME_UNIT;
    const auto top = static_cast<double>(std::numeric_limits<int>::max());
    double wide = c;
    if (static_cast<double>(elapsed) - wide > STEP) {
        // From c = 240 with 1000 elapsed, this adds 12 steps to reach 960 and the loop below needs
        // one more, to 1020. Without the jump the loop would run once per step.
        wide += STEP * std::floor((static_cast<double>(elapsed) - wide) / STEP);
    }
    while (static_cast<float>(wide) <= elapsed && wide <= top) wide += STEP;
    // Capped before the cast, since converting a double outside the int range is undefined.
    return static_cast<int>(std::min(wide, top));
}

// A product too large for a float is the number of a float too large to have a fraction:
// it is on every grid already.
float roundedOnGrid(float number, float scale, double (*back)(double)) {
    const float product = number * scale;
    if (!std::isfinite(product)) return number;
    // Dividing back in double and narrowing once gives the float nearest to the grid value, so
    // repeated steps don't pile up error.
    return static_cast<float>(back(roundHalfEven(static_cast<double>(product))));
}

template <class T>
void clampInto(const char* name, T& value, T low, T high, std::vector<std::string>& changed) {
    const T kept = std::clamp(value, low, high);
    if (kept == value) return;
    // std::to_string would write a float such as 1e30 with all its digits; the stream keeps it
    // short.
    const auto text = [](T v) {
        if constexpr (std::is_same_v<T, float>) {
            std::ostringstream out;
            out << v;
            return out.str();
        } else {
            return std::to_string(v);
        }
    };
    // Built before the assignment, while value still holds the old number.
    changed.push_back(std::string(name) + " " + text(value) + " -> " + text(kept));
    value = kept;
}

}  // namespace

// The ratio slider position needs no line here, because its setter already refuses anything
// outside its range.
std::vector<std::string> UserSettings::clampToLimits() {
    std::vector<std::string> changed;
    clampInto("Duration", m_duration, MIN_DURATION, MAX_DURATION, changed);
    clampInto("SteadyDuration", m_steadyDuration, MIN_DURATION, MAX_DURATION, changed);
    clampInto("Frequency", m_frequency, MIN_FREQUENCY, MAX_FREQUENCY, changed);
    clampInto("TargetFrequency", m_targetFrequency, MIN_FREQUENCY, MAX_FREQUENCY, changed);
    clampInto("InhDuration", m_inhDur, MIN_PHASE_DURATION, MAX_PHASE_DURATION, changed);
    clampInto("ExhDuration", m_exhDur, MIN_PHASE_DURATION, MAX_PHASE_DURATION, changed);
    clampInto("InhPauseDuration", m_inhPauseDur, MIN_PAUSE_DURATION, MAX_PAUSE_DURATION, changed);
    clampInto("ExhPauseDuration", m_exhPauseDur, MIN_PAUSE_DURATION, MAX_PAUSE_DURATION, changed);
    // The three vibration lengths are public fields without a setter, so zero or a negative number
    // can reach this point; 0 becomes 25.
    clampInto("VibrateDurationEndSession", VibrateDurationEndSession, MIN_VIBRATION_DURATION,
              MAX_END_SESSION_VIBRATION_DURATION, changed);
    clampInto("VibrateDurationEndInhale", VibrateDurationEndInhale, MIN_VIBRATION_DURATION,
              MAX_PHASE_VIBRATION_DURATION, changed);
    clampInto("VibrateDurationEndExhale", VibrateDurationEndExhale, MIN_VIBRATION_DURATION,
              MAX_PHASE_VIBRATION_DURATION, changed);
    return changed;
}

UserSettings::UserSettings(std::string versionNumber) : m_versionNumber(std::move(versionNumber)) {}

// 5.6 becomes 22.4, then 22, then 5.5.
float UserSettings::roundToQuarter(float number) {
    return roundedOnGrid(number, 4.0f, [](double n) { return n * 0.25; });
}

// Divides by 10 because 0.1 has no exact binary form, unlike the 0.25 used for quarters.
float UserSettings::roundToDecimal(float number) {
    return roundedOnGrid(number, 10.0f, [](double n) { return n / 10.0; });
}

// An off-grid value lands on the grid with its first step: 5.6 + 0.25 = 5.85 snaps to 5.75.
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

// Adds to the value as it stands: 90 becomes 150, and 3500 stops at 3540.
void UserSettings::incrementDuration() {
    m_duration = std::min(addStep(m_duration, UI_TIME_UNIT), MAX_DURATION);
}

void UserSettings::incrementSteadyDuration() {
    m_steadyDuration = std::min(addStep(m_steadyDuration, UI_TIME_UNIT), MAX_DURATION);
}

// With 300 stored and 250 elapsed, 240 is already past, so the result is 300 again. With 400
// elapsed it is 420, so this step can also lengthen the duration.
void UserSettings::decrementDuration(float elapsedTime) {
    // The first value of Duration - 60, Duration, Duration + 60... strictly above the elapsed time.
    m_duration = std::max(firstStepAbove(m_duration - UI_TIME_UNIT, elapsedTime), MIN_DURATION);
}

void UserSettings::decrementSteadyDuration(float elapsedTime) {
    int c = m_steadyDuration - UI_TIME_UNIT;
    // The steady part begins when m_duration has run out, so only the time beyond it counts. With
    // a duration of 300, a steady duration of 180 and 430 elapsed, 130 s are used: 120 is too
    // short and 180 stays.
    if (elapsedTime > static_cast<float>(m_duration)) {
        c = firstStepAbove(c, elapsedTime - static_cast<float>(m_duration));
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
